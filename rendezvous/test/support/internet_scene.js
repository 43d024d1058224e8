// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// One computer and one phone on the simulated internet of netns.js: coturn and the
// rendezvous on the "internet", Xvfb with hostbridge and the server at home behind NAT 1,
// headless Chromium behind NAT 2 trusting the test's certificate. The namespace tests and
// bench/internet_path.js use it.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { makeTestCa } = require('./test_ca');
const { SimulatedInternet, ADDRESS } = require('./netns');
const { until, TURN_SECRET } = require('./rendezvous');
const { BUILD_DIR, hostbridgePath, openDevice } = require('../../../server/test/support/desktop');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const KEY = 'n'.repeat(64);

// The whole scene for one pair of NATs; gives what the cases look at.
// size: the X screen and the phone's window ("WxH").
// animate: how many times a second the X screen changes.
async function scene(t, nat, { size = '1280x800', animate = 30 } = {}) {
  const [width, height] = size.split('x').map(Number);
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
  const xvfb = net.spawn('home', 'Xvfb', ['-displayfd', '1', '-screen', '0', `${size}x24`, '-nolisten', 'tcp', '-noreset']);
  const display = `:${await until(() => (/^(\d+)\n/m.exec(xvfb.out) || [])[1], `Xvfb to pick a display: ${xvfb.out}`)}`;
  const x = (command, args) => net.exec('home', command, args, { env: { ...process.env, DISPLAY: display } });
  await until(() => { try { x('xdpyinfo', []); return true; } catch { return false; } }, 'Xvfb at home');
  x('xsetroot', ['-solid', '#2f5d7c']);
  // The root window keeps changing, so pictures keep coming.
  net.spawn('home', process.env.HALVEK_X_ANIMATE || path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_animate'), [String(animate)], { env: { DISPLAY: display } });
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
    width, height, touch: true,
    executable: net.wrapper('phone', '/usr/bin/chromium'),
    args: [`--ignore-certificate-errors-spki-list=${ca.spki}`],
  });
  return { net, x, control, page, browser, server, turn, startTurn };
}

async function linkAndView(s) {
  const { code } = s.control('/link-code');
  await s.browser.goto(`${s.page}#code=${code}`);
  await s.browser.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'), null, { timeout: 60_000 }).catch(async (err) => {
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

module.exports = { scene, linkAndView, ADDRESS };
