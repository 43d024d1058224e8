'use strict';
// Over a simulated internet (network namespaces with nftables NAT): the computer behind
// one NAT with hostbridge on Xvfb, headless Chromium behind another, the rendezvous and
// coturn on the "internet". The page links by code through the rendezvous, shows the X
// screen over WebRTC and a tap moves the X pointer; behind two cone NATs the pair is
// direct (server-reflexive), behind two symmetric NATs it goes through the relay.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { makeTestCa } = require('./support/test_ca');
const { SimulatedInternet, missingForNetns, ADDRESS } = require('./support/netns');
const { until, TURN_SECRET } = require('./support/rendezvous');
const { BUILD_DIR, missingForDesktop, missingPart, hostbridgePath, openDevice } = require('../../server/test/support/desktop');

const ROOT = path.resolve(__dirname, '..', '..');
const KEY = 'n'.repeat(64);
const missing = missingForNetns() || missingForDesktop() || missingPart('stream') || missingPart('input')
  || (fs.existsSync('/usr/bin/turnserver') ? null : 'coturn is missing; run scripts/install-deps');

// The whole scene for one pair of NATs; gives what the cases look at.
async function scene(t, nat) {
  const net = new SimulatedInternet(t, nat);
  const ca = makeTestCa(t, { names: ['halvek.test'], addresses: [ADDRESS.inet] });
  const rendezvousUrl = `https://${ADDRESS.inet}:8443`;

  const turnArgs = [
    '-n', '--listening-ip', ADDRESS.inet, '--listening-port', '3478', '--relay-ip', ADDRESS.inet,
    '--use-auth-secret', '--static-auth-secret', TURN_SECRET, '--realm', 'halvek.test',
    '--no-tls', '--no-dtls', '--no-cli', '--fingerprint', '--log-file', 'stdout', '--simple-log',
    '--min-port', '49152', '--max-port', '59999', '--pidfile', path.join(net.dir, 'turn.pid'),
    '--db', path.join(net.dir, 'turndb'),
    // As a production relay must: nothing to private ranges.
    '--denied-peer-ip', '10.0.0.0-10.255.255.255', '--denied-peer-ip', '192.168.0.0-192.168.255.255',
    '--denied-peer-ip', '172.16.0.0-172.31.255.255', '--denied-peer-ip', '127.0.0.0-127.255.255.255',
  ];
  const startTurn = () => net.spawn('inet', 'turnserver', turnArgs);
  const turn = startTurn();
  const config = path.join(net.dir, 'rendezvous.json');
  fs.writeFileSync(config, JSON.stringify({
    publicUrl: rendezvousUrl, port: 8443, tls: { cert: ca.cert, key: ca.key },
    stun: [`stun:${ADDRESS.inet}:3478`],
    turn: { urls: [`turn:${ADDRESS.inet}:3478?transport=udp`], secret: TURN_SECRET, ttlSeconds: 600 },
  }));
  const rendezvous = net.spawn('inet', process.execPath, [path.join(ROOT, 'rendezvous', 'bin', 'halvek-rendezvous.js'), config]);
  await until(() => /Rendezvous listening/.test(rendezvous.out), `the rendezvous to start: ${rendezvous.out}`);
  await until(() => /listener opened on/.test(turn.out) || /Total General servers/.test(turn.out), `coturn to start: ${turn.out}`);

  // The computer: Xvfb, the server and its hostbridge, all at home.
  // Xvfb picks a free display number itself (their lock files are shared by all namespaces).
  const xvfb = net.spawn('home', 'Xvfb', ['-displayfd', '1', '-screen', '0', '1280x800x24', '-nolisten', 'tcp', '-noreset']);
  const display = `:${await until(() => (/^(\d+)\n/m.exec(xvfb.out) || [])[1], `Xvfb to pick a display: ${xvfb.out}`)}`;
  const x = (command, args) => net.exec('home', command, args, { env: { ...process.env, DISPLAY: display } });
  await until(() => { try { x('xdpyinfo', []); return true; } catch { return false; } }, 'Xvfb at home');
  x('xsetroot', ['-solid', '#2f5d7c']);
  // The root window keeps changing, so pictures keep coming.
  net.spawn('home', process.env.HALVEK_X_ANIMATE || path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_animate'), ['30'], { env: { DISPLAY: display } });
  const data = path.join(net.dir, 'data');
  const server = net.spawn('home', process.execPath, [path.join(ROOT, 'server', 'mac', 'server.js')], {
    env: {
      PORT: '8765', OSTRANE_CONTROL: KEY, OSTRANE_DATA: data, OSTRANE_HELPER: hostbridgePath(), DISPLAY: display,
      HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1', NODE_EXTRA_CA_CERTS: ca.ca,
    },
  });
  await until(() => /Halvek is running/.test(server.out), `the server to start: ${server.out}`, 20_000);
  const control = (action, body) => JSON.parse(net.exec('home', 'curl', ['-s', '-H', `X-Ostrane-Control: ${KEY}`,
    ...(body ? ['-H', 'Content-Type: application/json', '-d', JSON.stringify(body)] : []), `http://127.0.0.1:8765${action}`]));
  assert.equal(control('/host/set', { rendezvous: rendezvousUrl }).ok, true);
  const page = await until(() => (/Reachable over the internet at (\S+)/.exec(server.out) || [])[1], `the computer online: ${server.out}`, 20_000);

  // The phone: Chromium in its own namespace, trusting the test's certificate.
  const { page: browser } = await openDevice(t, {
    width: 1440, height: 900, touch: true,
    executable: net.wrapper('phone', '/usr/bin/chromium'),
    args: [`--ignore-certificate-errors-spki-list=${ca.spki}`],
  });
  return { net, x, control, page, browser, server, turn, startTurn };
}

async function linkAndView(s) {
  const { code } = s.control('/link-code');
  await s.browser.goto(`${s.page}#code=${code}`);
  await s.browser.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'), null, { timeout: 30_000 }).catch(async (err) => {
    const page = await s.browser.evaluate(() => [document.getElementById('link-error').textContent, document.getElementById('banner').textContent, location.href]).catch(() => []);
    throw new Error(`${err.message}: the page says ${JSON.stringify(page)}\n${s.server.out.slice(-2000)}`);
  });
  await s.browser.click('[data-mode="screen"]');
  let last = null;
  return until(async () => {
    last = await s.browser.evaluate(() => ({ ...window.halvekStats }));
    return last.rtc === 'connected' && last.decoded >= 20 ? last : null;
  }, 'pictures over WebRTC', 40_000).catch((err) => {
    throw new Error(`${err.message}: ${JSON.stringify(last)}\n${s.server.out.slice(-3000)}`);
  });
}

async function tapMovesPointer(s) {
  const box = await s.browser.locator('#screen-video').boundingBox();
  await s.browser.touchscreen.tap(box.x + box.width * 0.25, box.y + box.height * 0.75);
  const want = { x: 0.25 * 1279, y: 0.75 * 799 };
  await until(() => {
    const match = /x:(\d+) y:(\d+)/.exec(s.x('xdotool', ['getmouselocation']));
    return match && Math.abs(Number(match[1]) - want.x) <= 3 && Math.abs(Number(match[2]) - want.y) <= 3;
  }, 'the X pointer where the tap was');
}

const CASES = [
  { name: 'cone', nat: { home: 'cone', phone: 'cone' }, relay: false },
  { name: 'symmetric', nat: { home: 'symmetric', phone: 'symmetric' }, relay: true },
];

for (const c of CASES) {
  test(`behind two ${c.name} NATs a page links by code through the rendezvous, shows the screen and moves the pointer`, { skip: missing || false, timeout: 180_000 }, async (t) => {
    const s = await scene(t, c.nat);
    const stats = await linkAndView(s);
    assert.equal(stats.fallback, '');
    await tapMovesPointer(s);
    const state = await until(() => {
      const now = s.control('/host/state');
      return now.clients[0] && now.clients[0].relay === c.relay ? now : null;
    }, `relay ${c.relay} in the state: ${JSON.stringify(s.control('/host/state').clients)}`, 10_000);
    assert.equal(state.clients[0].from, 'internet');
    assert.equal(state.remote.relay, c.relay);
    assert.equal(state.remote.online, 1);
  });
}

const decoded = (s) => s.browser.evaluate(() => window.halvekStats.decoded);

// Pictures stop (checked a second in), then keep coming again within `withinMs` of `since`.
async function pictureComesBack(s, since, withinMs, what) {
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const stopped = await decoded(s);
  await until(async () => (await decoded(s)) >= stopped + 10, `${what}: the picture back`, withinMs + 5000);
  const took = Date.now() - since;
  assert.ok(took <= withinMs, `${what}: the picture came back after ${took} ms`);
  return took;
}

test('behind two symmetric NATs the picture comes back by itself after coturn restarts and after the home NAT forgets its mappings', { skip: missing || false, timeout: 300_000 }, async (t) => {
  const s = await scene(t, { home: 'symmetric', phone: 'symmetric' });
  await linkAndView(s);

  const restartAt = Date.now();
  s.turn.child.kill('SIGKILL');
  await new Promise((resolve) => s.turn.child.once('exit', resolve));
  const again = s.startTurn();
  await until(() => /listener opened on/.test(again.out) || /Total General servers/.test(again.out), 'coturn again');
  const afterTurn = await pictureComesBack(s, restartAt, 10_000, 'coturn restarted');
  t.diagnostic(`coturn restarted: picture back after ${afterTurn} ms`);

  const flushAt = Date.now();
  s.net.exec('nat1', 'conntrack', ['-F']);
  const afterFlush = await pictureComesBack(s, flushAt, 10_000, 'home NAT flushed');
  t.diagnostic(`home NAT flushed: picture back after ${afterFlush} ms`);
});

test('behind two symmetric NATs with TURN, twenty connections in a row all connect', { skip: missing || false, timeout: 400_000 }, async (t) => {
  const s = await scene(t, { home: 'symmetric', phone: 'symmetric' });
  await linkAndView(s);
  const times = [];
  for (let run = 1; run <= 20; run += 1) {
    const started = Date.now();
    await s.browser.reload();
    await until(async () => {
      const now = await s.browser.evaluate(() => ({ ...window.halvekStats }));
      return now.rtc === 'connected' && now.decoded >= 10;
    }, `connection ${run} of 20 with pictures`, 30_000);
    times.push(Date.now() - started);
  }
  t.diagnostic(`twenty connections: ${times.join(' ')} ms to ten pictures`);
  assert.equal(times.length, 20);
});
