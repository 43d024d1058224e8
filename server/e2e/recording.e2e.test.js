'use strict';
// What a listener on the network gets from a device that links and connects over plain
// http: a recording between page and server holds neither the PIN nor the device's key,
// and sending the recorded bytes to the server again opens nothing.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { spawnServer, portOf, tempDir, request, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { linkCrypto } = require('../test/support/devices');
const { missingForDesktop, openDevice, sleep, waitUntil } = require('../test/support/desktop');

const missing = missingForDesktop();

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

test('a recording of linking and connecting gives a listener nothing to use', { skip: missing || false, timeout: 90_000 }, async (t) => {
  const served = servedText();
  let pin;
  do pin = String(100000 + Math.floor(Math.random() * 900000)); while (served.includes(pin));
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: pin });
  const port = await portOf(server.lines);
  const proxy = await recordingProxy(t, port);

  const { page } = await openDevice(t, { width: 390, height: 844, touch: true, args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
  await page.goto(`http://halvek.test:${proxy.port}/`);
  assert.equal(await page.evaluate(() => window.isSecureContext), false, 'an insecure origin, as on a LAN');
  await page.locator('#link-view').waitFor();
  await page.fill('#pin-input', pin);
  await page.fill('#name-input', 'Listened phone');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  // A second connection, as after the page comes back.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await server.lines.waitFor('Device connected: Listened phone');

  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('halvek.link')));
  const L = await linkCrypto;
  const secretKey = L.fromBase64url(stored.key);
  assert.equal(secretKey.length, 32);
  const recording = proxy.connections.map((c) => Buffer.concat([...c.up, ...c.down]).toString('latin1')).join('');
  assert.match(recording, /\/api\/link\/start/, 'the linking went through the proxy');
  for (const [what, secret] of [
    ['the PIN', pin],
    ['the device key', stored.key],
    ['the device key in hex', Buffer.from(secretKey).toString('hex')],
    ['the device key in base64', Buffer.from(secretKey).toString('base64').replace(/=+$/, '')],
  ]) assert.ok(!recording.includes(secret), `the recording holds ${what}`);

  // Replaying what the page sent opens nothing: the exchange is gone, the challenge is new.
  const connectedBefore = server.lines.all.filter((l) => l === 'Device connected: Listened phone').length;
  for (const { up } of proxy.connections) {
    const replay = net.connect(port, '127.0.0.1');
    replay.on('error', () => {});
    replay.on('data', () => {});
    await new Promise((resolve) => replay.once('connect', resolve));
    for (const chunk of up) replay.write(chunk);
    await sleep(300);
    replay.destroy();
  }
  await sleep(300);
  const state = (await request(port, 'state')).json;
  assert.equal(state.devices.length, 1, 'no second device linked');
  assert.equal(server.lines.all.filter((l) => l === 'Device connected: Listened phone').length, connectedBefore, 'no replayed connection was let in');
  await waitUntil(async () => (await request(port, 'state')).json.clients.length === 1, { what: 'only the page connected' });
});
