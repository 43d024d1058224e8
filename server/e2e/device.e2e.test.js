// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The whole chain in a real browser: Chromium links with the PIN, shows the X
// screen as H.264 over WebRTC, moves the X pointer, types into an X window and
// receives what is copied there; a removed device is refused.
const test = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const { spawnServer, portOf, request, tempDir, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { linkCrypto, openSocket } = require('../test/support/devices');
const {
  missingForDesktop, missingPart, hostbridgePath, witnessPath, waitUntil, startXvfb, startClient, openDevice,
} = require('../test/support/desktop');

const missing = missingForDesktop();
const skipUnless = (...parts) => ({ skip: parts.map(missingPart).find(Boolean) || false });
const PIN = '246810';

async function desktopWithServer(t) {
  const x = await startXvfb(t, { width: 1280, height: 800 });
  await x.run('xsetroot', ['-solid', '#2f5d7c']);
  const witness = startClient(t, x, witnessPath());
  await waitUntil(() => witness.lines.includes('ready'), { what: 'the witness window' });
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t),
    OSTRANE_HELPER: hostbridgePath(),
    OSTRANE_PIN: PIN,
    DISPLAY: x.display,
    HOSTBRIDGE_BACKEND: 'x11',
    HELPER_NO_PROMPT: '1',
  });
  const port = await portOf(server.lines);
  return { x, witness, server, port, url: `http://127.0.0.1:${port}/` };
}

async function linkWithPin(page, url, name) {
  await page.goto(url);
  await page.locator('#link-view').waitFor();
  await page.fill('#pin-input', PIN);
  await page.fill('#name-input', name);
  await page.click('#link-button');
  await page.locator('#main-view').waitFor();
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
}

async function pointer(x) {
  const out = (await x.run('xdotool', ['getmouselocation'])).stdout;
  const match = /x:(\d+) y:(\d+)/.exec(out);
  return match ? { x: Number(match[1]), y: Number(match[2]) } : null;
}

test('a browser links, sees and controls the X desktop and shares its clipboard', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const { x, witness, server, port, url } = await desktopWithServer(t);
  // A tablet whose longer side (1366) is above the X screen's width, so the stream keeps its size.
  const { page } = await openDevice(t, { width: 1024, height: 1366, touch: true });

  await t.test('linking with the PIN connects the device', async () => {
    await linkWithPin(page, url, 'Test tablet');
    await server.lines.waitFor('Device connected: Test tablet');
    const state = (await request(port, 'state')).json;
    assert.equal(state.devices.length, 1);
    assert.equal(state.devices[0].name, 'Test tablet');
    assert.equal(state.clients[0].screen, false);
  });

  await t.test('the screen mode decodes H.264 pictures of the X screen\'s size', skipUnless('stream'), async () => {
    await page.click('[data-mode="screen"]');
    // A still screen gives only a short series of pictures, and the page draws one per
    // refresh: keep the screen changing so that new pictures keep coming.
    let shade = 0;
    const stats = await waitUntil(async () => {
      const s = await page.evaluate(() => ({ ...window.halvekStats }));
      if (s.decoded >= 3) return s;
      shade = (shade + 1) % 2;
      await x.run('xsetroot', ['-solid', shade ? '#2f5d7d' : '#2f5d7c']);
      return null;
    }, { what: 'decoded pictures', intervalMs: 300 });
    assert.equal(stats.codec, 'h264');
    assert.deepEqual([stats.width, stats.height], [x.width, x.height]);
    assert.equal(stats.rtc, 'connected');
    const client = (await request(port, 'state')).json.clients[0];
    assert.equal(client.screen, true);
  });

  await t.test('a tap on the picture moves the X pointer to the same place', skipUnless('input'), async () => {
    await page.click('[data-mode="screen"]');
    const box = await page.locator('#screen-canvas').boundingBox();
    for (const [fx, fy] of [[0.25, 0.75], [0.8, 0.2]]) {
      await page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
      const want = { x: fx * (x.width - 1), y: fy * (x.height - 1) };
      // The page's own rounding of the touch point allows a few pixels.
      const tolerance = Math.ceil(x.width / box.width) + 1;
      const got = await waitUntil(async () => {
        const p = await pointer(x);
        return p && Math.abs(p.x - want.x) <= tolerance && Math.abs(p.y - want.y) <= tolerance ? p : null;
      }, { what: `the pointer near ${want.x},${want.y}` });
      assert.ok(got);
    }
    await waitUntil(() => witness.lines.some((l) => l.startsWith('button_press 1 ')), { what: 'the click in the witness' });
  });

  await t.test('the latency read-out measures with the probe square and shows frame rate and bitrate', skipUnless('stream'), async () => {
    await page.click('#latency-chip');
    await page.waitForFunction(() => /^Delay \d+ ms · \d+ fps · \d+\.\d Mbit\/s · Network \d+ ms$/.test(document.getElementById('latency-chip').textContent), null, { timeout: 20000 });
  });

  await t.test('text typed in the page reaches the focused X window', skipUnless('input'), async () => {
    await page.click('#keyboard-button');
    await page.locator('#type-input').waitFor();
    await page.focus('#type-input');
    await page.keyboard.type('hi there');
    await page.keyboard.press('Enter');
    const typed = () => witness.lines.filter((l) => l.startsWith('key_press ')).map((l) => l.split(' ')[2] || '').join('');
    await waitUntil(() => typed().includes('hi\\x20there\\x0d'), { what: `"hi there" and Return in the witness (got ${typed()})` });
  });

  await t.test('a text copied on the X side appears in the page\'s clipboard area', skipUnless('clipboard'), async () => {
    const copier = startClient(t, x, 'xclip', ['-selection', 'clipboard', '-quiet']);
    copier.child.stdin.end('Copied on the desktop ✓');
    await page.waitForFunction(() => document.getElementById('clip-from').value === 'Copied on the desktop ✓');
    await page.click('#clip-button');
    assert.equal(await page.locator('#clip-from').inputValue(), 'Copied on the desktop ✓');
  });

  await t.test('a removed device is disconnected and refused when it comes back', async () => {
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('halvek.link')));
    const id = (await request(port, 'state')).json.devices[0].id;
    assert.equal((await request(port, 'device', { body: { id, do: 'remove' } })).status, 200);
    await page.locator('#link-view').waitFor();
    assert.match(await page.locator('#link-error').textContent(), /removed on the computer/);
    await server.lines.waitFor('Device disconnected: Test tablet');

    const L = await linkCrypto;
    const refused = await openSocket(t, port, { device: stored.device, secretKey: L.fromBase64url(stored.key) });
    const { code, reason } = await refused.closed;
    assert.equal(code, 4001);
    assert.match(reason, /not linked/);
  });

  await t.test('a browser without WebRTC is told it cannot connect, and sends nothing in the clear', async () => {
    const { page: plain } = await openDevice(t, { width: 1440, height: 900, touch: false });
    await plain.addInitScript(() => { delete window.RTCPeerConnection; delete window.VideoDecoder; });
    await plain.goto(url);
    await plain.locator('#link-view').waitFor();
    await plain.fill('#pin-input', PIN);
    await plain.fill('#name-input', 'Old browser');
    await plain.click('#link-button');
    await plain.locator('#ended-view').waitFor();
    assert.match(await plain.locator('#ended-text').textContent(), /has no WebRTC, which Halvek needs/);
    assert.equal(await plain.evaluate(() => document.getElementById('status-dot').classList.contains('live')), false);
  });
});

test('the page comes back by itself when the server restarts, without linking again', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const data = tempDir(t);
  const port = await freePort();
  const env = { OSTRANE_DATA: data, OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: PIN, PORT: String(port) };
  const first = spawnServer(t, env);
  await portOf(first.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await linkWithPin(page, `http://127.0.0.1:${port}/`, 'Phone');

  first.child.kill('SIGTERM');
  await first.exited;
  await page.waitForFunction(() => /Reconnecting/.test(document.getElementById('banner').textContent));
  const second = spawnServer(t, env);
  await portOf(second.lines);
  await second.lines.waitFor('Device connected: Phone', 20000);
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  assert.equal(await page.locator('#banner').isHidden(), true);
  assert.equal(await page.locator('#link-view').isHidden(), true);
});

test('the computer\'s sound plays through the page\'s worklet until the setting turns it off', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: PIN, FIXTURE_SOUND: '1' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await linkWithPin(page, `http://127.0.0.1:${port}/`, 'Phone');
  await page.click('#sound-button');
  // Half a second of sound really played, not just received.
  await page.waitForFunction(() => window.halvekStats.played >= 24000, null, { timeout: 10000 });
  assert.ok(await page.evaluate(() => window.halvekStats.sound) >= 10);

  // The server drops sound from the moment it sends the new settings, so nothing may
  // follow them; a second change is the marker that everything sent before has arrived.
  await request(port, 'set', { body: { sound: false } });
  await page.waitForFunction(() => document.getElementById('sound-button').disabled);
  const before = await page.evaluate(() => window.halvekStats.sound);
  await request(port, 'set', { body: { clipboard: 'toTablet' } });
  await page.waitForFunction(() => document.getElementById('clip-to-part').hidden);
  assert.equal(await page.evaluate(() => window.halvekStats.sound), before);
});

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}
