// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The device side of the server: linking, the WebSocket per device, what reaches
// hostbridge and what reaches the devices.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { startServer, request } = require('./support/helpers');
const {
  linkCrypto, linkDevice, post, connectDevice, openSocket, DeviceSocket, bridgeCommands, waitForCommand,
} = require('./support/devices');
const { readDeviceMessage } = require('../lib/devices/device_messages');

const PIN = '135790';

function clock(start = 5_000_000) {
  let now = start;
  return { now: () => now, advance: (seconds) => { now += seconds * 1000; } };
}

test('linking with the PIN or a link code gives the device a key that opens a connection', async (t) => {
  const { port, lines, dataDir, server } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const L = await linkCrypto;

  const byPin = await linkDevice(port, { pin: PIN, name: 'Anna’s phone', kind: 'phone', w: 1170, h: 2532 });
  assert.equal(byPin.status, 200);
  assert.equal(byPin.json.name, 'Test Computer');
  assert.ok(L.sameBytes(byPin.json.computerKey, server.computerKey().publicKey), 'the device learnt the computer\'s key');

  const code = (await request(port, '/link-code')).json.code;
  const byCode = await linkDevice(port, { code: code.toLowerCase().replace('-', ' '), name: 'Tablet', kind: 'tablet' });
  assert.equal(byCode.status, 200);
  await lines.waitFor('Paired with the link code: Tablet');
  assert.equal((await linkDevice(port, { code, name: 'Again' })).status, 403, 'a code links once');
  assert.ok(!lines.all.some((l) => l.startsWith('Paired with the link code: Anna')), 'the PIN is no link code');

  // The computer keeps public keys only; the state shows none.
  const stored = fs.readFileSync(path.join(dataDir, 'server.json'), 'utf8');
  for (const linked of [byPin, byCode]) {
    assert.ok(stored.includes(L.toBase64url(L.publicKeyOf(linked.json.secretKey))));
    assert.ok(!stored.includes(L.toBase64url(linked.json.secretKey)));
  }
  const state = (await request(port, 'state')).json;
  assert.deepEqual(state.devices.map((d) => [d.name, d.kind, d.connected]), [['Anna’s phone', 'phone', false], ['Tablet', 'tablet', false]]);
  assert.ok(!JSON.stringify(state).includes('publicKey') && !JSON.stringify(state).includes('computerKey'));

  const socket = await openSocket(t, port, byPin.json, { mode: 'screen', w: 390, h: 844, dpr: 3 });
  const welcome = await socket.waitFor('welcome');
  assert.equal(welcome.name, 'Test Computer');
  assert.deepEqual(welcome.device, { id: byPin.json.device, name: 'Anna’s phone' });
  // Signed by the computer over the device's nonce and every field as sent: a changed field does not check.
  const { proof, via, ...fields } = welcome;
  const check = (f) => L.checkConnection('welcome', byPin.json.computerKey, byPin.json.device, socket.nonce, L.fromBase64url(socket.challenge),
    JSON.stringify(f), L.fromBase64url(proof));
  assert.ok(check(fields), 'the computer answers the device\'s nonce and signs the welcome');
  assert.ok(!check({ ...fields, platform: 'darwin' }) && !check({ ...fields, settings: { ...fields.settings, clipboard: 'both', sound: !fields.settings.sound } }));
  await lines.waitFor('Device connected: Anna’s phone');
  const after = (await request(port, 'state')).json;
  assert.equal(after.devices[0].connected, true);
  assert.equal(typeof after.devices[0].seen, 'string');
  const client = after.clients[0];
  assert.deepEqual(
    { name: client.name, device: client.device, screen: client.screen, extend: client.extend, w: client.w, h: client.h, idle: client.idle },
    { name: 'Anna’s phone', device: byPin.json.device, screen: true, extend: false, w: 1170, h: 2532, idle: false },
  );

  // Another device's key, an unknown device and a replayed hello are refused alike.
  const replay = (s) => s.send({ t: 'hello', device: byPin.json.device, nonce: L.toBase64url(socket.nonce), proof: socket.sentProof });
  for (const [what, open] of [
    ['another key', () => openSocket(t, port, { ...byPin.json, secretKey: byCode.json.secretKey })],
    ['an unknown device', () => openSocket(t, port, { ...byPin.json, device: 'nobody' })],
    ['a replayed hello', async () => {
      const s = new DeviceSocket(t, port);
      await s.opened;
      await s.waitFor('challenge');
      replay(s);
      return s;
    }],
  ]) {
    const refused = await open();
    const { code: closeCode, reason } = await refused.closed;
    assert.equal(closeCode, 4001, what);
    assert.match(reason, /not linked/, what);
    // Only the device the computer does not know at all gets a refusal it could forget its key on.
    assert.equal(refused.messages.some((m) => m.t === 'refused'), what === 'an unknown device', what);
  }
  socket.ws.close();
  await lines.waitFor('Device disconnected: Anna’s phone');
  assert.equal(server.clients.list().length, 0);
});

test('linking refusals say why, and a finished or recorded exchange opens nothing', async (t) => {
  const { port, server } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const L = await linkCrypto;
  const key = L.toBase64url(L.newSigningKey().publicKey);
  const share = L.toBase64url(L.spakeStart('A', L.passwordScalar(PIN)).share);
  const notAPoint = L.toBase64url(Uint8Array.from({ length: 65 }, (_, i) => (i === 0 ? 4 : 7)));
  const started = [
    ['no way of linking', { share, key }, 400, /PIN or a link code/],
    ['no share', { via: 'pin', key }, 400, /first message/],
    ['a share that is no point', { via: 'pin', share: notAPoint, key }, 400, /not a valid point/],
    ['no key', { via: 'pin', share }, 400, /public key/],
    ['a name of two lines', { via: 'pin', share, key, name: 'a\nb' }, 400, /one line/],
    ['not JSON', '{"pin":', 400, /not valid JSON/],
  ];
  for (const [what, body, status, pattern] of started) {
    const reply = await post(port, '/api/link/start', body);
    assert.equal(reply.status, status, what);
    assert.match(reply.json.error, pattern, what);
  }
  for (const [what, body, pattern] of [['a wrong PIN', { pin: '000000' }, /Wrong PIN/], ['an unknown code', { code: 'ZZZZ-ZZZZ' }, /not valid/]]) {
    const reply = await linkDevice(port, body);
    assert.equal(reply.status, 403, what);
    assert.match(reply.json.error, pattern, what);
  }
  assert.equal((await post(port, '/api/link/finish', { exchange: 'nothing', confirm: 'AAAA' })).status, 403, 'an unknown exchange');
  assert.equal(server.data.devices.length, 0, 'nothing was linked');

  // Sending a linking's recorded messages again links nothing: the computer's share is new
  // every time, and a finished exchange is gone.
  const linked = await linkDevice(port, { pin: PIN, name: 'Phone' });
  assert.equal(linked.status, 200);
  const again = await post(port, '/api/link/finish', { exchange: linked.exchange.started.exchange, confirm: L.toBase64url(linked.exchange.confirm) });
  assert.equal(again.status, 403);
  assert.match(again.json.error, /run out/);
  const restarted = await post(port, '/api/link/start', { via: 'pin', share, key, name: 'Replay' });
  const replayed = await post(port, '/api/link/finish', { exchange: restarted.json.exchange, confirm: L.toBase64url(linked.exchange.confirm) });
  assert.equal(replayed.status, 403);
  assert.equal(server.data.devices.length, 1);

  await request(port, 'set', { body: { pinPairing: false } });
  const off = await linkDevice(port, { pin: PIN, name: 'Phone' });
  assert.equal(off.status, 403);
  assert.match(off.json.error, /switched off/);
  const code = (await request(port, '/link-code')).json.code;
  assert.equal((await linkDevice(port, { code, name: 'Phone' })).status, 200, 'codes still link');
  assert.equal((await (await fetch(`http://127.0.0.1:${port}/api/hello`)).json()).pinPairing, false);
});

test('wrong PINs are limited per address: five a minute, then 429 even for the right one', async (t) => {
  const time = clock();
  const { port, server } = await startServer(t, { env: { OSTRANE_PIN: PIN }, now: time.now });
  for (let i = 0; i < 5; i++) assert.equal((await linkDevice(port, { pin: '111111' })).status, 403);
  const limited = await linkDevice(port, { pin: PIN, name: 'Phone' });
  assert.equal(limited.status, 429);
  assert.match(limited.json.error, /Too many wrong tries/);
  assert.equal(limited.headers.get('retry-after'), '60');
  // Link codes have limits of their own: PIN guessing never holds one up.
  assert.equal((await linkDevice(port, { code: 'ABCD-EFGH' })).status, 403);

  time.advance(30);
  assert.equal((await linkDevice(port, { pin: PIN })).headers.get('retry-after'), '30');
  time.advance(30.1);
  assert.equal((await linkDevice(port, { pin: PIN, name: 'Phone' })).status, 200);
  assert.equal(server.data.devices.length, 1);
});

test('while addresses guess PINs a link code links; after ten wrong PINs in all PIN linking pauses until the PIN is renewed', async (t) => {
  const time = clock();
  const { port, server, lines } = await startServer(t, { now: time.now });
  const pin = () => server.data.pin;
  const wrong = () => (pin() === '000000' ? '111111' : '000000');
  // Four addresses guess; each is held to five a minute, and the fresh link code of a fifth links.
  for (let a = 2; a <= 5; a++) {
    for (let i = 0; i < 2; i++) assert.equal((await linkDevice(port, { pin: wrong(), name: 'Guess' }, { from: `127.0.0.${a}` })).status, 403);
  }
  const code = (await request(port, '/link-code')).json.code;
  assert.equal((await linkDevice(port, { code, name: 'Tablet' }, { from: '127.0.0.9' })).status, 200);
  assert.equal((await linkDevice(port, { pin: pin(), name: 'Phone' }, { from: '127.0.0.9' })).status, 200, 'the right PIN still links');
  // Every try is a line with its address and time, never the secret.
  assert.equal(lines.all.filter((l) => /^Linking: a wrong PIN from 127\.0\.0\.[2-5] at \d{4}-\d\d-\d\dT/.test(l)).length, 8);
  assert.ok(lines.all.some((l) => /^Linking: a device linked with a link code from 127\.0\.0\.9 at /.test(l)));
  assert.ok(lines.all.some((l) => /^Linking: a device linked with the PIN from 127\.0\.0\.9 at /.test(l)));
  assert.ok(!lines.all.some((l) => l.startsWith('Linking') && (l.includes(pin()) || l.includes(code))));

  // Two more wrong PINs make ten: PIN linking pauses, for the right PIN too, and says so.
  for (const a of [6, 7]) assert.equal((await linkDevice(port, { pin: wrong(), name: 'Guess' }, { from: `127.0.0.${a}` })).status, 403);
  await lines.waitFor(/^Linking with the PIN is paused after 10 wrong PINs/);
  assert.equal((await request(port, 'state')).json.pinPaused, true);
  const paused = await linkDevice(port, { pin: pin(), name: 'Phone' }, { from: '127.0.0.10' });
  assert.equal(paused.status, 403);
  assert.match(paused.json.error, /paused/);
  assert.equal((await (await fetch(`http://127.0.0.1:${port}/api/hello`)).json()).pinPairing, false);
  time.advance(3600);
  assert.equal((await linkDevice(port, { pin: pin(), name: 'Phone' }, { from: '127.0.0.10' })).status, 403, 'time alone does not resume it');
  const code2 = (await request(port, '/link-code?fresh=1')).json.code;
  assert.equal((await linkDevice(port, { code: code2, name: 'Tablet' }, { from: '127.0.0.10' })).status, 200, 'codes still link');

  // Renewing the PIN resumes it; so does switching PIN linking on again.
  assert.equal((await request(port, 'pin', { body: {} })).status, 200);
  assert.equal((await request(port, 'state')).json.pinPaused, false);
  assert.equal((await linkDevice(port, { pin: pin(), name: 'Phone' }, { from: '127.0.0.10' })).status, 200);
  for (let a = 11; a <= 20; a++) await linkDevice(port, { pin: wrong(), name: 'Guess' }, { from: `127.0.0.${a}` });
  assert.equal((await request(port, 'state')).json.pinPaused, true);
  await request(port, 'set', { body: { pinPairing: true } });
  assert.equal((await linkDevice(port, { pin: pin(), name: 'Phone' }, { from: '127.0.0.21' })).status, 200);
});

test('an exchange is finished only from the address that started it, with the PIN it started with', async (t) => {
  const { port, server } = await startServer(t);
  const L = await linkCrypto;
  const key = L.newSigningKey();
  const about = { name: 'Phone', kind: 'phone', w: 390, h: 844 };
  const begin = async (pin, extra = about) => {
    const state = L.spakeStart('A', L.passwordScalar(pin));
    const started = await post(port, '/api/link/start', { via: 'pin', share: L.toBase64url(state.share), key: L.toBase64url(key.publicKey), ...extra }, { from: '127.0.0.2' });
    assert.equal(started.status, 200);
    const keys = L.spakeFinish(state, L.fromBase64url(started.json.share), { aad: L.linkAad('pin', key.publicKey, L.fromBase64url(started.json.computer), about) });
    return { exchange: started.json.exchange, confirm: L.toBase64url(keys.confirmA) };
  };
  // Another address that saw the exchange's id cannot spoil it.
  const first = await begin(server.data.pin);
  assert.equal((await post(port, '/api/link/finish', { ...first, confirm: 'AAAA' }, { from: '127.0.0.3' })).status, 403);
  assert.equal((await post(port, '/api/link/finish', first, { from: '127.0.0.3' })).status, 403);
  assert.equal((await post(port, '/api/link/finish', first, { from: '127.0.0.2' })).status, 200);

  // A PIN renewed in between ends the exchange.
  const second = await begin(server.data.pin);
  await request(port, 'pin', { body: {} });
  const renewed = await post(port, '/api/link/finish', second, { from: '127.0.0.2' });
  assert.equal(renewed.status, 403);
  assert.match(renewed.json.error, /renewed/);
  // PIN linking switched off in between ends it too.
  const third = await begin(server.data.pin);
  await request(port, 'set', { body: { pinPairing: false } });
  assert.equal((await post(port, '/api/link/finish', third, { from: '127.0.0.2' })).status, 403);
  await request(port, 'set', { body: { pinPairing: true } });

  // Someone in between who changes the name, kind or size the device sent breaks the exchange.
  for (const changed of [{ name: 'Evil' }, { kind: 'computer' }, { w: 3000 }]) {
    const tampered = await begin(server.data.pin, { ...about, ...changed });
    const refused = await post(port, '/api/link/finish', tampered, { from: '127.0.0.2' });
    assert.equal(refused.status, 403, JSON.stringify(changed));
  }
  assert.equal(server.data.devices.length, 1);
  assert.deepEqual(server.data.devices.map((d) => [d.name, d.kind, d.w, d.h]), [['Phone', 'phone', 390, 844]]);
});

// First steps of linking whose headers all arrive before any body: the way a burst of
// guesses reaches the server before the first of them is answered. Each try that gets an
// exchange is then finished with its own guess.
async function heldLinkRequests(port, tries) {
  const L = await linkCrypto;
  const requests = tries.map(({ localAddress = '127.0.0.1', pin, code }) => {
    const key = L.newSigningKey();
    const via = pin !== undefined ? 'pin' : 'code';
    const state = L.spakeStart('A', L.passwordScalar(pin !== undefined ? pin : code));
    const text = JSON.stringify({ name: 'Guess', via, share: L.toBase64url(state.share), key: L.toBase64url(key.publicKey) });
    const req = http.request({ host: '127.0.0.1', port, path: '/api/link/start', method: 'POST', localAddress, agent: false,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } });
    const answer = new Promise((resolve, reject) => {
      req.on('response', (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ status: res.statusCode, json: JSON.parse(Buffer.concat(chunks).toString('utf8')) }));
      });
      req.on('error', reject);
    });
    req.flushHeaders();
    return { req, text, answer, finish: async ({ json }) => {
      const keys = L.spakeFinish(state, L.fromBase64url(json.share), { aad: L.linkAad(via, key.publicKey, L.fromBase64url(json.computer), { name: 'Guess' }) });
      return (await post(port, '/api/link/finish', { exchange: json.exchange, confirm: L.toBase64url(keys.confirmA) }, { from: localAddress })).status;
    } };
  });
  await new Promise((resolve) => setTimeout(resolve, 300));
  for (const { req, text } of requests) req.end(text);
  return Promise.all(requests.map(async (r) => {
    const started = await r.answer;
    return started.status === 200 ? r.finish(started) : started.status;
  }));
}

test('a burst of guesses sent at once is limited like guesses one by one, for PINs and link codes', async (t) => {
  const { port, server } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const code = (await request(port, '/link-code')).json.code;
  const tries = [];
  for (let i = 0; i < 30; i++) tries.push(i % 2 ? { pin: String(100000 + i) } : { code: `ZZZZ-ZZ${10 + i}` });
  tries[12] = { pin: PIN };
  tries[13] = { code };
  const statuses = await heldLinkRequests(port, tries);
  // Five a minute each for PINs and codes from one address.
  const evaluated = statuses.filter((s) => s !== 429);
  assert.ok(evaluated.length <= 10, `evaluated ${evaluated.length} of 30: ${statuses}`);
  assert.ok(evaluated.length >= 1, 'the first guesses are evaluated');
  assert.equal(server.data.devices.length, 0, 'the right PIN and code among the burst linked nothing');
});

test('bursts from many addresses at once evaluate at most ten wrong PINs in all', async (t) => {
  const { port, server, lines } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const tries = [];
  for (let a = 2; a <= 16; a++) for (let i = 0; i < 3; i++) tries.push({ localAddress: `127.0.0.${a}`, pin: '000000' });
  const statuses = await heldLinkRequests(port, tries);
  assert.ok(statuses.every((s) => s === 403 || s === 429), String(statuses));
  assert.equal(lines.all.filter((l) => l.startsWith('Linking: a wrong PIN')).length, 10);
  assert.equal(server.data.pinPaused, true);
});

test('removing a device ends its connection and revokes its key; disconnect keeps it linked', async (t) => {
  const { port, lines } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const phone = await connectDevice(t, port, { pin: PIN, name: 'Phone' });
  const id = (await request(port, 'state')).json.clients[0].id;

  assert.equal((await request(port, 'disconnect', { body: { id } })).status, 200);
  assert.equal((await phone.socket.closed).code, 4000);
  await lines.waitFor('Device disconnected: Phone');
  assert.equal(lines.all.filter((l) => l === 'Device disconnected: Phone').length, 1);

  // Still linked: it comes back with the same key.
  const again = await openSocket(t, port, phone.credentials);
  await again.waitFor('welcome');
  const device = (await request(port, 'state')).json.devices[0].id;
  assert.equal((await request(port, 'device', { body: { id: device, do: 'remove' } })).status, 200);
  const closed = await again.closed;
  assert.equal(closed.code, 4003);
  assert.match(closed.reason, /removed/);
  // Signed for this connection: the page forgets its key on that, never on the bare close code.
  const L = await linkCrypto;
  const signedRefusal = (socket, why) => {
    const message = socket.messages.find((m) => m.t === 'refused');
    return Boolean(message) && message.why === why && L.checkConnection('refusal', phone.credentials.computerKey, phone.credentials.device,
      socket.nonce, L.fromBase64url(socket.challenge), why, L.fromBase64url(message.proof));
  };
  assert.ok(signedRefusal(again, 'removed'));

  const refused = await openSocket(t, port, phone.credentials);
  assert.equal((await refused.closed).code, 4001);
  assert.ok(signedRefusal(refused, 'unknown'));
});

test('malformed and unknown device messages are dropped and counted, never passed on', async (t) => {
  const { port, server, fixtureLog, lines } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const { socket } = await connectDevice(t, port, { pin: PIN, name: 'Phone' });
  const bad = [
    'not json',
    '[1,2]',
    { dx: 1 },
    { t: 'shell', cmd: 'rm -rf /' },
    { t: 'stream', on: true },
    { t: 'curtain', on: 'yes' },
    { t: 'move', dx: '5', dy: 1 },
    { t: 'move', dx: 1 },
    { t: 'move', dx: 1, dy: 1, extra: true },
    { t: 'click', b: 'middle-ish' },
    { t: 'key', k: 'a', mods: ['cmd', 'hyper'] },
    { t: 'text', s: '' },
    { t: 'text', s: 'x'.repeat(10_001) },
    { t: 'scroll', dx: 1, dy: 1, p: 1.5 },
    { t: 'open', id: 7 },
    { t: 'hello', device: 'a', nonce: 'n'.repeat(43), proof: 'p'.repeat(86) },
  ];
  // A connection that did not come up on a busy machine may have had a message dropped already.
  const droppedBefore = server.devices.dropped;
  for (const message of bad) socket.send(message);
  socket.ws.send(Buffer.from([1, 2, 3]));
  socket.send({ t: 'move', dx: 3, dy: -4, q: 1, o: 9 });
  socket.send({ t: 'key', k: 'c', mods: ['cmd'] });
  await waitForCommand(fixtureLog, (c) => c.t === 'key');
  const passed = bridgeCommands(fixtureLog).filter((c) => !['clipwatch', 'focuswatch', 'audio', 'stream'].includes(c.t));
  assert.deepEqual(passed, [{ t: 'move', dx: 3, dy: -4, q: 1, o: 9 }, { t: 'key', k: 'c', mods: ['cmd'] }]);
  assert.equal(server.devices.dropped - droppedBefore, bad.length + 1);
  const id = (await request(port, 'state')).json.clients[0].id;
  await lines.waitFor(`Dropped a message from connection ${id}: `);
  assert.ok(!lines.all.some((l) => l.includes('rm -rf')), 'what a device sent is not repeated');
  assert.equal(lines.all.filter((l) => l.startsWith(`Dropped a message from connection ${id}: `)).length, 1, 'reported once per connection');

  // The checks themselves, where a member's value decides.
  const table = [
    [{ t: 'clip', s: 'é'.repeat(100_000) }, true], // 200000 bytes
    [{ t: 'clip', s: 'é'.repeat(100_000) + 'x' }, false],
    [{ t: 'moveTo', x: 0.5, y: Infinity }, false],
    [{ t: 'move', dx: 1, dy: 1, q: 2 ** 53 + 2 }, false],
    [{ t: 'apps', px: 96, have: ['a', 'b'] }, true],
    [{ t: 'apps', have: ['a', 3] }, false],
    [{ t: 'mode', mode: 'screen', w: 390, h: 844, dpr: 3, codec: 'h264' }, true],
    [{ t: 'mode', mode: 'cinema' }, false],
    [{ t: 'view', d: 4294967296 }, false],
  ];
  for (const [message, ok] of table) {
    assert.equal(!readDeviceMessage(JSON.stringify(message)).error, ok, JSON.stringify(message).slice(0, 80));
  }
});

test('settings filter the traffic: clipboard directions, sound, and what hostbridge is asked to watch', async (t) => {
  const { port, server, fixtureLog } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const { socket } = await connectDevice(t, port, { pin: PIN, name: 'Phone', hello: { sound: true } });
  const hb = server.hostbridge;
  await waitForCommand(fixtureLog, (c) => c.t === 'clipwatch' && c.on === true);
  await waitForCommand(fixtureLog, (c) => c.t === 'audio' && c.on === true);

  // Both ways.
  socket.send({ t: 'clip', s: 'from the device' });
  await waitForCommand(fixtureLog, (c) => c.t === 'clip' && c.s === 'from the device');
  hb.emit('message', { t: 'clip', s: 'from the computer' });
  await socket.waitFor('clip', (m) => m.s === 'from the computer');

  // Computer to device only: the device's text stays on the device.
  await request(port, 'set', { body: { clipboard: 'toTablet' } });
  await socket.waitFor('settings', (m) => m.clipboard === 'toTablet');
  socket.send({ t: 'clip', s: 'kept back' });
  hb.emit('message', { t: 'clip', s: 'still sent' });
  await socket.waitFor('clip', (m) => m.s === 'still sent');

  // Device to computer only: no watching, nothing relayed.
  await request(port, 'set', { body: { clipboard: 'toMac' } });
  await waitForCommand(fixtureLog, (c) => c.t === 'clipwatch' && c.on === false);
  hb.emit('message', { t: 'clip', s: 'not for devices' });
  socket.send({ t: 'clip', s: 'to the computer' });
  await waitForCommand(fixtureLog, (c) => c.t === 'clip' && c.s === 'to the computer');
  assert.ok(!bridgeCommands(fixtureLog).some((c) => c.s === 'kept back'));
  assert.ok(!socket.messages.some((m) => m.s === 'not for devices'));

  // Sound off stops it for every device, and no sound frame gets through.
  hb.emit('frame', 'A', Buffer.alloc(16, 1));
  await new Promise((resolve) => { const check = () => (socket.frames.length ? resolve() : setTimeout(check, 10)); check(); });
  await request(port, 'set', { body: { sound: false } });
  await waitForCommand(fixtureLog, (c) => c.t === 'audio' && c.on === false);
  hb.emit('frame', 'A', Buffer.alloc(16, 2));
  hb.emit('message', { t: 'clip', s: 'a marker after the sound' });
  await request(port, 'set', { body: { clipboard: 'both' } });
  hb.emit('message', { t: 'clip', s: 'marker' });
  await socket.waitFor('clip', (m) => m.s === 'marker');
  assert.deepEqual(socket.frames.map(([type, payload]) => [type, payload[0]]), [['A', 1]]);
});

test('a screen device decides the stream, gets pictures from a key frame on; an extra screen stands on the chosen side', async (t) => {
  const { port, server, fixtureLog } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const pad = await connectDevice(t, port, { pin: PIN, name: 'Pad' });
  const viewer = await connectDevice(t, port, { pin: PIN, name: 'Viewer', hello: { mode: 'screen', w: 844, h: 390, dpr: 2, codec: 'h264', fps: 120 } });
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.on === true);
  const stream = bridgeCommands(fixtureLog).find((c) => c.t === 'stream');
  assert.deepEqual(stream, { t: 'stream', on: true, d: 0, codec: 'h264', w: 1688, fps: 120, cur: true });
  await waitForCommand(fixtureLog, (c) => c.t === 'focuswatch' && c.on === true);

  const hb = server.hostbridge;
  hb.emit('message', { t: 'cur', x: 0.5, y: 0.5, s: 0, o: 0 });
  hb.emit('frame', 'V', Buffer.from([0, 0, 9])); // a delta frame before any key frame
  hb.emit('frame', 'V', Buffer.from([1, 3, 7]));
  hb.emit('frame', 'V', Buffer.from([0, 3, 8]));
  hb.emit('message', { t: 'apps', list: [] });
  await viewer.socket.waitFor('cur');
  const until = Date.now() + 2000;
  while (viewer.socket.frames.length < 2 && Date.now() < until) await new Promise((r) => setTimeout(r, 10));
  assert.deepEqual(viewer.socket.frames.map(([type, p]) => [type, [...p]]), [['V', [1, 3, 7]], ['V', [0, 3, 8]]]);
  assert.equal(pad.socket.frames.length, 0, 'a trackpad gets no pictures');
  assert.ok(!pad.socket.messages.some((m) => m.t === 'cur'));
  assert.ok(!viewer.socket.messages.some((m) => m.t === 'apps'), 'apps go to devices that asked');

  // The trackpad turns into an extra screen: it now owns the stream and gets a virtual screen.
  pad.socket.send({ t: 'mode', mode: 'extend', w: 1180, h: 820, dpr: 2, codec: 'h264' });
  const fit = await waitForCommand(fixtureLog, (c) => c.t === 'fit');
  assert.deepEqual(fit, { t: 'fit', aspect: 1180 / 820, width: 1180, pixels: 2360, vw: 1180, vh: 820, exact: true, extend: true, side: 'right', retina: true, scale: 2 });
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.w === 2360);
  const client = (await request(port, 'state')).json.clients.find((c) => c.name === 'Pad');
  assert.equal(client.extend, true);

  assert.equal((await request(port, 'side', { body: { id: client.id, side: 'left' } })).status, 200);
  await waitForCommand(fixtureLog, (c) => c.t === 'fit' && c.side === 'left');
  assert.equal(server.data.devices.find((d) => d.name === 'Pad').side, 'left');

  // Both leave: the virtual screen is given back and the stream stops.
  pad.socket.ws.close();
  await waitForCommand(fixtureLog, (c) => c.t === 'fit' && c.aspect === 0);
  viewer.socket.ws.close();
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.on === undefined);
});

test('the connection\'s round trip is measured by ping and shown in "clients"', async (t) => {
  let tick = null;
  const timers = {
    setTimeout, clearTimeout,
    setInterval: (fn) => { tick = fn; return { unref() {} }; },
    clearInterval: () => {},
  };
  const { port } = await startServer(t, { env: { OSTRANE_PIN: PIN }, timers });
  const { socket } = await connectDevice(t, port, { pin: PIN, name: 'Phone' });
  tick();
  const rtt = await socket.waitFor('rtt');
  assert.ok(Number.isInteger(rtt.ms) && rtt.ms >= 0);
  assert.equal((await request(port, 'state')).json.clients[0].rtt, rtt.ms);
});

test('the web application is served, and nothing outside its folder', async (t) => {
  const { port } = await startServer(t);
  const page = await fetch(`http://127.0.0.1:${port}/`);
  assert.equal(page.status, 200);
  assert.match(page.headers.get('content-type'), /text\/html/);
  assert.match(await page.text(), /<script type="module" src="\/app\/main.js">/);
  const script = await fetch(`http://127.0.0.1:${port}/app/main.js`);
  assert.match(script.headers.get('content-type'), /javascript/);
  // The web-app manifest: the page can be added to a home screen, with icons that are there.
  const manifest = await fetch(`http://127.0.0.1:${port}/manifest.webmanifest`);
  assert.match(manifest.headers.get('content-type'), /application\/manifest\+json/);
  const about = await manifest.json();
  assert.equal(about.start_url, '/');
  assert.equal(about.display, 'standalone');
  assert.ok(about.icons.some((i) => i.sizes === '512x512' && i.purpose === 'any') && about.icons.some((i) => i.sizes === '192x192'));
  for (const { src, sizes } of [...about.icons, { src: '/app/apple-touch-icon.png', sizes: '180x180' }]) {
    const icon = await fetch(`http://127.0.0.1:${port}${src}`);
    assert.equal(icon.status, 200, src);
    const bytes = Buffer.from(await icon.arrayBuffer());
    // A PNG's width and height sit in its header: they must be the sizes named.
    if (src.endsWith('.png')) assert.equal(`${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, sizes, src);
  }
  for (const bad of ['/app/../package.json', '/app/%2e%2e/lib/server.js', '/app/missing.js', '/app/%E0%A4%A']) {
    assert.ok([400, 404].includes((await fetch(`http://127.0.0.1:${port}${bad}`)).status), bad);
  }
});

test('while any viewer can only show JPEG pictures, the one stream is JPEG', async (t) => {
  const { port, fixtureLog } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const old = await connectDevice(t, port, { pin: PIN, name: 'Old', hello: { mode: 'screen', w: 1024, h: 768, dpr: 1, codec: 'jpeg' } });
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.codec === 'jpeg' && c.fps === 30);
  await connectDevice(t, port, { pin: PIN, name: 'New', hello: { mode: 'screen', w: 844, h: 390, dpr: 3, codec: 'h264' } });
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.w === 2532 && c.codec === 'jpeg');
  old.socket.ws.close();
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.w === 2532 && c.codec === 'h264' && c.fps === 60);
});

test('device messages on the WebSocket are dropped; an answer whose signature does not check gets no channel', async (t) => {
  const { port, server, fixtureLog, lines } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const { socket } = await connectDevice(t, port, { pin: PIN });
  assert.ok(socket.offerChecked, 'the computer signed its offer');
  assert.ok(socket.messages.some((m) => m.t === 'ready' && m.via === 'channel'));
  const before = server.devices.dropped;
  socket.sendOnWebSocket({ t: 'text', s: 'in the clear' });
  socket.sendOnWebSocket({ t: 'mode', mode: 'screen' });
  socket.send({ t: 'key', k: 'a' });
  await waitForCommand(fixtureLog, (c) => c.t === 'key');
  assert.ok(!bridgeCommands(fixtureLog).some((c) => c.t === 'text'));
  assert.equal(server.devices.dropped, before + 2);
  assert.equal(server.clients.list()[0].screen, false);

  // Someone in the middle puts another certificate's print into the answer.
  const linked = await linkDevice(port, { pin: PIN, name: 'Tampered', kind: 'phone' });
  const tampered = await openSocket(t, port, linked.json);
  tampered.tamper = (sdp) => sdp.replace(/^(a=fingerprint:\S+ )([0-9A-F]{2})/m, (_, start, first) => start + (first === '00' ? '01' : '00'));
  const refused = await tampered.waitFor('rtcClose');
  assert.equal(refused.why, 'signature');
  await lines.waitFor(/^Dropped a message from connection \d+: an answer whose signature does not check\.$/);
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(!tampered.messages.some((m) => m.via === 'channel'), 'nothing came on a channel');
});

test('the curtain is up while a device that asked for it, or every device by the setting, shows the screen', async (t) => {
  const { port, fixtureLog } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const curtains = () => bridgeCommands(fixtureLog).filter((c) => c.t === 'curtain').map((c) => c.on);
  const state = async () => (await request(port, 'state')).json;
  const viewer = await connectDevice(t, port, { pin: PIN, name: 'Viewer', hello: { mode: 'screen', w: 1024, h: 768, dpr: 2, codec: 'h264' } });
  const other = await connectDevice(t, port, { pin: PIN, name: 'Other', hello: { mode: 'screen', w: 844, h: 390, dpr: 3, codec: 'h264' } });
  await waitForCommand(fixtureLog, (c) => c.t === 'stream' && c.on === true);
  assert.deepEqual(curtains(), [], 'nothing to take down in a fresh hostbridge');

  viewer.socket.send({ t: 'curtain', on: true });
  await waitForCommand(fixtureLog, (c) => c.t === 'curtain' && c.on === true);
  let now = await state();
  assert.equal(now.curtain, true);
  assert.deepEqual(now.clients.map((c) => c.curtain === true), [true, false]);
  // Another device's mode changes leave it up; the one that asked going to the trackpad takes it down.
  other.socket.send({ t: 'mode', mode: 'trackpad' });
  viewer.socket.send({ t: 'mode', mode: 'trackpad' });
  await waitForCommand(fixtureLog, (c) => c.t === 'curtain' && c.on === false);
  viewer.socket.send({ t: 'mode', mode: 'screen', w: 1024, h: 768, dpr: 2 });
  await waitForCommand(fixtureLog, () => curtains().length === 3);
  // It leaves: nobody is left behind a black screen.
  viewer.socket.ws.close();
  await waitForCommand(fixtureLog, () => curtains().length === 4);
  assert.deepEqual(curtains(), [true, false, true, false]);
  assert.equal((await state()).curtain, false);

  // Halvek's setting: up for any device that shows the screen, and the devices learn of it.
  const set = await request(port, 'set', { body: { curtain: true } });
  assert.equal(set.json.state.settings.curtain, true);
  const told = await other.socket.waitFor('settings');
  assert.equal(told.curtain, true);
  assert.deepEqual(curtains(), [true, false, true, false], 'no device shows the screen');
  other.socket.send({ t: 'mode', mode: 'screen', w: 844, h: 390, dpr: 3 });
  await waitForCommand(fixtureLog, () => curtains().length === 5 && curtains()[4] === true);
  assert.equal((await state()).curtain, true);
  await request(port, 'set', { body: { curtain: false } });
  await waitForCommand(fixtureLog, () => curtains().length === 6 && curtains()[5] === false);
});

test('the device\'s quality choice sets its stream\'s size, rate and bits; "more space" makes the extra screen in its pixels', () => {
  const { DeviceSession } = require('../lib/devices/device_session');
  const session = (fields) => new DeviceSession({ readyState: 1 }, { id: 'd', name: 'Tablet' }, { mode: 'screen', w: 1366, h: 1024, dpr: 2, fps: 120, ...fields }, '');
  const cases = [
    [{}, { w: 1280, fps: 120, bps: 0 }], // auto: no wider than shown
    [{ quality: 'high' }, { w: 2732, fps: 120, bps: 0 }], // the device's whole width, however it is shown
    [{ quality: 'medium' }, { w: 1280, fps: 30, bps: 6_000_000 }],
    [{ quality: 'low' }, { w: 1280, fps: 20, bps: 1_500_000 }],
    [{ quality: 'medium', codec: 'jpeg', fps: 60 }, { w: 1280, fps: 30, bps: 6_000_000 }],
  ];
  for (const [fields, want] of cases) {
    const s = session(fields);
    s.setShown({ w: 1280 });
    const stream = s.streamCommand(0);
    assert.deepEqual({ w: stream.w, fps: stream.fps, bps: s.maxBps }, want, JSON.stringify(fields));
  }
  const wide = session({ quality: 'medium' });
  assert.equal(wide.streamCommand(0).w, 1920, 'medium: at most 1920 wide');

  const text = session({ mode: 'extend', w: 1024, h: 1366 }).fitCommand();
  assert.deepEqual([text.vw, text.vh, text.retina], [1024, 1366, true]);
  const space = session({ mode: 'extend', w: 1024, h: 1366, space: 'space' }).fitCommand();
  assert.deepEqual([space.vw, space.vh, space.retina, space.pixels], [2048, 2732, false, 2048]);
});

test('the socket is refused to another site\'s page and to a name this computer does not answer to', async (t) => {
  const { port } = await startServer(t);
  // The answer to an upgrade: 101 with the challenge, or the status it was refused with.
  const upgrade = (headers) => new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port, path: '/api/ws',
      headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==', ...headers },
    });
    req.on('upgrade', (res, socket) => { socket.destroy(); resolve(res.statusCode); });
    req.on('response', (res) => { res.resume(); resolve(res.statusCode); });
    req.on('error', reject);
    req.end();
  });
  const cases = [
    [{}, 101],
    [{ Origin: `http://127.0.0.1:${port}` }, 101],
    [{ Host: `halvek.test:${port}`, Origin: `http://halvek.test:${port}` }, 101],
    [{ Host: `localhost:${port}`, Origin: `http://localhost:${port}` }, 101],
    [{ Origin: 'http://attacker.example' }, 403],
    [{ Origin: `http://127.0.0.1:${port + 1}` }, 403],
    [{ Host: `attacker.example:${port}`, Origin: `http://attacker.example:${port}` }, 403],
    [{ Host: `attacker.example:${port}` }, 403],
  ];
  for (const [headers, status] of cases) assert.equal(await upgrade(headers), status, JSON.stringify(headers));
});
