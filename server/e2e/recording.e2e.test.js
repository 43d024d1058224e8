// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What a listener on the network gets from a device that links, types and copies over
// plain http: a recording between page and server holds neither the PIN, the device's
// key, the typed text nor the copied texts, and sending the recorded bytes to the server
// again opens nothing. Someone in the middle of the signalling who swaps a DTLS
// fingerprint gets the peer connection refused on both sides.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { spawnServer, portOf, tempDir, request } = require('../test/support/helpers');
const { linkCrypto } = require('../test/support/devices');
const {
  missingForDesktop, missingPart, hostbridgePath, witnessPath, openDevice, sleep, waitUntil, startXvfb, startClient,
} = require('../test/support/desktop');

const missing = missingForDesktop() || missingPart('input') || missingPart('clipboard');
const RESOLVE = '--host-resolver-rules=MAP halvek.test 127.0.0.1';

// A word of random letters that appears nowhere in what the server serves.
function secretWord(served, length) {
  for (;;) {
    const word = Array.from({ length }, () => String.fromCharCode(97 + Math.floor(Math.random() * 26))).join('');
    if (!served.includes(word)) return word;
  }
}

async function desktopWithServer(t, pin) {
  const x = await startXvfb(t, { width: 1024, height: 768 });
  const witness = startClient(t, x, witnessPath());
  await waitUntil(() => witness.lines.includes('ready'), { what: 'the witness window' });
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: hostbridgePath(), OSTRANE_PIN: pin,
    DISPLAY: x.display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
  });
  const port = await portOf(server.lines);
  return { x, witness, server, port };
}

async function linkByPin(page, url, pin, name) {
  await page.goto(url);
  assert.equal(await page.evaluate(() => window.isSecureContext), false, 'an insecure origin, as on a LAN');
  await page.locator('#link-view').waitFor();
  await page.fill('#pin-input', pin);
  await page.fill('#name-input', name);
  await page.click('#link-button');
}

const live = (page) => page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));

// Everything the server sends to a browser, so the chosen PIN cannot turn up by chance.
function servedText() {
  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else files.push(fs.readFileSync(full, 'latin1'));
    }
  };
  walk(path.join(__dirname, '..', 'web'));
  for (const pkg of ['curves', 'hashes']) walk(path.join(__dirname, '..', 'node_modules', '@noble', pkg, 'esm'));
  return files.join('\n');
}

// What a listener reads of one direction of a connection: the bytes as they are, and where
// the device's side speaks WebSocket, its frames unmasked (a browser masks each frame it
// sends with a key carried in the frame, which hides nothing from a listener).
function readable(chunks) {
  const bytes = Buffer.concat(chunks);
  const head = bytes.indexOf('\r\n\r\n');
  if (head < 0 || !/^GET [^\r]*\r\n[\s\S]*upgrade: websocket/i.test(bytes.subarray(0, head).toString('latin1'))) return bytes.toString('latin1');
  const parts = [bytes.subarray(0, head + 4)];
  let at = head + 4;
  while (at + 2 <= bytes.length) {
    const masked = (bytes[at + 1] & 0x80) !== 0;
    let length = bytes[at + 1] & 0x7f;
    let offset = at + 2;
    if (length === 126) {
      length = bytes.readUInt16BE(offset);
      offset += 2;
    } else if (length === 127) {
      length = Number(bytes.readBigUInt64BE(offset));
      offset += 8;
    }
    const key = masked ? bytes.subarray(offset, offset + 4) : null;
    if (masked) offset += 4;
    const payload = Buffer.from(bytes.subarray(offset, offset + length));
    if (key) for (let i = 0; i < payload.length; i++) payload[i] ^= key[i % 4];
    parts.push(payload);
    at = offset + length;
  }
  return Buffer.concat(parts).toString('latin1');
}

// A TCP relay that keeps every byte, per connection and direction.
async function recordingProxy(t, targetPort) {
  const connections = [];
  const sockets = new Set();
  const proxy = net.createServer((client) => {
    const record = { up: [], down: [] };
    connections.push(record);
    const server = net.connect(targetPort, '127.0.0.1');
    sockets.add(client).add(server);
    client.on('data', (d) => { record.up.push(d); server.write(d); });
    server.on('data', (d) => { record.down.push(d); client.write(d); });
    const end = () => { client.destroy(); server.destroy(); };
    client.on('close', end);
    server.on('close', end);
    client.on('error', end);
    server.on('error', end);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  t.after(() => new Promise((resolve) => {
    proxy.close(resolve);
    for (const socket of sockets) socket.destroy();
  }));
  return { port: proxy.address().port, connections };
}

test('a recording of linking, typing and copying gives a listener nothing to use', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const served = servedText();
  let pin;
  do pin = String(100000 + Math.floor(Math.random() * 900000)); while (served.includes(pin));
  const typedSecret = secretWord(served, 14);
  const fromDesktop = `desktop ${secretWord(served, 12)}`;
  const fromPage = `page ${secretWord(served, 12)}`;
  const { x, witness, server, port } = await desktopWithServer(t, pin);
  const proxy = await recordingProxy(t, port);

  const { page } = await openDevice(t, { width: 1024, height: 1366, touch: true, args: [RESOLVE] });
  await linkByPin(page, `http://halvek.test:${proxy.port}/`, pin, 'Listened phone');
  await live(page);
  await server.lines.waitFor('Device connected: Listened phone');

  // Typed into the X window, through the page's keyboard.
  await page.click('#keyboard-button');
  await page.locator('#type-input').waitFor();
  await page.focus('#type-input');
  await page.keyboard.type(typedSecret);
  const typed = () => witness.lines.filter((l) => l.startsWith('key_press ')).map((l) => l.split(' ')[2] || '').join('');
  await waitUntil(() => typed().includes(typedSecret), { what: `the typed text in the witness (got ${typed()})` });

  // Copied on the desktop: it shows in the page. Copied on the page: it lands on the desktop.
  const copier = startClient(t, x, 'xclip', ['-selection', 'clipboard', '-quiet']);
  copier.child.stdin.end(fromDesktop);
  await page.waitForFunction((text) => document.getElementById('clip-from').value === text, fromDesktop);
  await page.click('#clip-button');
  await page.fill('#clip-to', fromPage);
  await page.click('#clip-send');
  await waitUntil(async () => (await x.run('xclip', ['-o', '-selection', 'clipboard'])).stdout === fromPage,
    { what: 'the page\'s text on the desktop\'s clipboard' });

  // A second connection, as after the page comes back.
  await page.reload();
  await live(page);

  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('halvek.link')));
  const L = await linkCrypto;
  const secretKey = L.fromBase64url(stored.key);
  assert.equal(secretKey.length, 32);
  const recording = proxy.connections.map((c) => readable(c.up) + readable(c.down)).join('');
  assert.match(recording, /\/api\/link\/start/, 'the linking went through the proxy');
  assert.match(recording, /"t":"hello"/, 'the device\'s WebSocket frames are read unmasked');
  assert.match(recording, /"t":"rtcAnswer"/, 'the signalling went through the proxy');
  for (const [what, secret] of [
    ['the PIN', pin],
    ['the device key', stored.key],
    ['the device key in hex', Buffer.from(secretKey).toString('hex')],
    ['the device key in base64', Buffer.from(secretKey).toString('base64').replace(/=+$/, '')],
    ['the typed text', typedSecret],
    ['the desktop\'s copied text', fromDesktop],
    ['the page\'s copied text', fromPage],
  ]) assert.ok(!recording.includes(secret), `the recording holds ${what}`);
  // Not even one key at a time, nor any other device message.
  assert.doesNotMatch(recording, /"t":"(text|key|clip|move|moveTo|down|up|apps|status|displays|focus)"/);

  // Replaying what the page sent opens nothing: the exchange is gone, the challenge is new.
  const connectedBefore = server.lines.all.filter((l) => l === 'Device connected: Listened phone').length;
  const keysBefore = witness.lines.filter((l) => l.startsWith('key_press ')).length;
  for (const { up } of proxy.connections) {
    const replay = net.connect(port, '127.0.0.1');
    replay.on('error', () => {});
    replay.on('data', () => {});
    await new Promise((resolve) => replay.once('connect', resolve));
    for (const chunk of up) replay.write(chunk);
    await sleep(300);
    replay.destroy();
  }
  await sleep(500);
  const state = (await request(port, 'state')).json;
  assert.equal(state.devices.length, 1, 'no second device linked');
  assert.equal(server.lines.all.filter((l) => l === 'Device connected: Listened phone').length, connectedBefore, 'no replayed connection was let in');
  assert.equal(witness.lines.filter((l) => l.startsWith('key_press ')).length, keysBefore, 'nothing typed again');
  await waitUntil(async () => (await request(port, 'state')).json.clients.length === 1, { what: 'only the page connected' });
});

// A fingerprint of the same form that names another certificate.
function swapFingerprint(sdp) {
  return sdp.replace(/^(a=fingerprint:\S+ )([0-9A-F]{2})/m, (_, start, first) => start + (first === '00' ? '01' : '00'));
}

test('a fingerprint swapped in the signalling gets the peer connection refused on both sides', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const pin = '482615';
  const { server, port } = await desktopWithServer(t, pin);
  for (const [which, reason] of [
    ['rtcOffer', /not signed by the computer this device linked with/],
    ['rtcAnswer', /did not accept this device.s answer: its signature did not check/],
  ]) {
    const swapped = [];
    const { page } = await openDevice(t, { width: 390, height: 844, touch: true, args: [RESOLVE] });
    await page.routeWebSocket(/\/api\/ws$/, (ws) => {
      const toServer = ws.connectToServer();
      const swap = (m) => {
        if (typeof m !== 'string' || !m.includes(`"${which}"`)) return m;
        const message = JSON.parse(m);
        message.sdp = swapFingerprint(message.sdp);
        swapped.push(message.pc);
        return JSON.stringify(message);
      };
      ws.onMessage((m) => toServer.send(swap(m)));
      toServer.onMessage((m) => ws.send(swap(m)));
    });
    await linkByPin(page, `http://halvek.test:${port}/`, pin, `Phone ${which}`);
    await page.locator('#main-view').waitFor();
    // The page says why it refuses, and tries again (to the same refusal).
    await page.waitForFunction(() => window.halvekStats.channel !== '', null, { timeout: 20000 });
    assert.match(await page.evaluate(() => window.halvekStats.channel), reason);
    await page.waitForFunction(() => /No encrypted connection to the computer/.test(document.getElementById('banner').textContent));
    assert.match(await page.locator('#banner').textContent(), reason);
    assert.equal(await page.evaluate(() => document.getElementById('status-dot').classList.contains('live')), false);
    assert.ok(swapped.length >= 1, `no ${which} went by`);
    if (which === 'rtcAnswer') await server.lines.waitFor(/^Dropped a message from connection \d+: an answer whose signature does not check\.$/);
    await page.close();
  }
});
