// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The rendezvous on its own: its configuration, the computers' proof of their keys,
// the page per computer, forwarding as opaque text, the TURN credentials and the bounds.
const test = require('node:test');
const assert = require('node:assert/strict');
const https = require('node:https');
const { execFileSync } = require('node:child_process');
const { makeTestCa } = require('./support/test_ca');
const { linkCrypto, startRendezvous, until, openSocket, TURN_SECRET } = require('./support/rendezvous');
const { checkConfig } = require('../lib/config');
const { RendezvousLink } = require('../../server/lib/remote/rendezvous_link');

function get(url, ca, { method = 'GET', body } = {}) {
  return new Promise((resolve, reject) => {
    const req = https.request(url, { method, ca: ca.caPem, headers: body ? { 'Content-Type': 'application/json' } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, text: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

// A computer of the test: the server's own RendezvousLink, with the devices and requests it gets recorded.
async function connectComputer(t, rv, ca, { answer = () => ({ status: 200, body: '{"ok":true}' }) } = {}) {
  const L = await linkCrypto;
  const keys = L.newSigningKey();
  const got = { sockets: [], requests: [], lines: [] };
  const link = new RendezvousLink({
    address: rv.url,
    L,
    keys: () => keys,
    accept: (socket, origin) => got.sockets.push({ socket, origin, messages: [] }) && socket.on('message', (d) => got.sockets.at(-1).messages.push(String(d))),
    request: async (request) => {
      got.requests.push(request);
      return answer(request);
    },
    output: { line: (l) => got.lines.push(l) },
    tls: { ca: ca.caPem },
  });
  link.start();
  t.after(() => link.stop());
  await until(() => link.online, 'the computer to be online');
  return { link, keys, got, hostId: L.hostIdOf(keys.publicKey) };
}

test('a mistaken configuration stops the rendezvous with a sentence that names the key', () => {
  const good = { publicUrl: 'https://r.example.org' };
  const cases = [
    [{}, /"publicUrl"/],
    [{ publicUrl: 'http://r.example.org' }, /https:\/\//],
    [{ ...good, port: 70000 }, /"port"/],
    [{ ...good, tls: { cert: '/x' } }, /"tls" needs/],
    [{ ...good, turn: { urls: ['turn:r.example.org'], secret: 'short' } }, /at least 16/],
    [{ ...good, turn: { urls: ['http://r'], secret: TURN_SECRET } }, /turn: or turns:/],
    [{ ...good, stun: ['turn:x'] }, /stun:/],
    [{ ...good, limits: { devices: 3 } }, /Unknown limit/],
    [{ ...good, limits: { devicesPerComputer: 0 } }, /positive/],
    [{ ...good, redis: 'http://x' }, /redis:\/\//],
  ];
  for (const [raw, error] of cases) assert.throws(() => checkConfig(raw), error, JSON.stringify(raw));
  const config = checkConfig({ ...good, turn: { urls: ['turn:r.example.org:3478'], secret: TURN_SECRET } });
  assert.equal(config.service, 'r.example.org');
  assert.equal(config.turn.ttlSeconds, 600);
});

test('a computer that proves its key gets its page address and TURN credentials that coturn accepts', async (t) => {
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const { link, hostId } = await connectComputer(t, rv, ca);
  assert.equal(link.hostId, hostId);
  assert.equal(link.page, `${rv.url}/c/${hostId}/`);
  const [stun, turn] = link.ice.servers;
  assert.deepEqual(stun, { urls: ['stun:127.0.0.1:3478'] });
  const [expiry, name] = turn.username.split(':');
  assert.equal(name, hostId);
  assert.ok(Number(expiry) * 1000 > Date.now() + 590_000 && Number(expiry) * 1000 <= Date.now() + 600_000, 'ten minutes long');
  // coturn's use-auth-secret: base64 of HMAC-SHA1(secret, user name); openssl as the witness.
  const witness = execFileSync('openssl', ['dgst', '-sha1', '-hmac', TURN_SECRET, '-binary'], { input: turn.username }).toString('base64');
  assert.equal(turn.credential, witness);
  // The library's form keeps the user name whole (a turn: URL would cut it at its colon).
  const ice = link.iceFor('some-device');
  assert.deepEqual(ice.iceServers.slice(1), [
    { hostname: '127.0.0.1', port: 3478, username: turn.username, password: turn.credential, relayType: 'TurnUdp' },
    { hostname: '127.0.0.1', port: 3478, username: turn.username, password: turn.credential, relayType: 'TurnTcp' },
  ]);
  assert.equal(ice.iceTransportPolicy, 'all');
  link.troubleWith('some-device');
  assert.equal(link.iceFor('some-device').iceTransportPolicy, 'relay', 'after trouble the device takes the relay');

  // The page at the computer's address, with the shared application beside it.
  const page = await get(`${rv.url}/c/${hostId}/`, ca);
  assert.equal(page.status, 200);
  assert.match(page.text, /<script type="module" src="\/app\/main.js">/);
  assert.equal((await get(`${rv.url}/app/connection.js`, ca)).status, 200);
  assert.equal((await get(`${rv.url}/vendor/noble-curves/ed25519.js`, ca)).status, 200);
  assert.equal((await get(`${rv.url}/c/${hostId}`, ca)).status, 301);
  assert.equal((await get(`${rv.url}/c/${hostId}/api/other`, ca)).status, 404);
});

test('a forged computer, a replayed hello and a proof for another rendezvous are refused', async (t) => {
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const L = await linkCrypto;
  const keys = L.newSigningKey();
  const other = L.newSigningKey();
  const service = new URL(rv.url).host;
  const sign = (secretKey, name, challenge) => L.toBase64url(L.signRendezvous(secretKey, name, challenge));
  let replayed = null;
  const cases = [
    ['the key of another computer', (c) => ({ key: L.toBase64url(keys.publicKey), proof: sign(other.secretKey, service, c) })],
    ['a proof for another rendezvous', (c) => ({ key: L.toBase64url(keys.publicKey), proof: sign(keys.secretKey, 'elsewhere.example.org', c) })],
    ['a hello replayed on a new challenge', () => replayed],
    ['no proof at all', () => ({ key: L.toBase64url(keys.publicKey) })],
  ];
  // A right hello, recorded on one connection.
  {
    const socket = openSocket(t, `wss://127.0.0.1:${rv.port}/api/computer`, ca);
    const challenge = await until(() => socket.messages.find((m) => m.t === 'challenge'), 'a challenge');
    replayed = { key: L.toBase64url(keys.publicKey), proof: sign(keys.secretKey, service, L.fromBase64url(challenge.nonce)) };
    socket.ws.send(JSON.stringify({ t: 'hello', v: 1, ...replayed }));
    const welcome = await until(() => socket.messages.find((m) => m.t === 'welcome'), 'a welcome');
    assert.equal(welcome.host, L.hostIdOf(keys.publicKey));
    socket.ws.close();
    await socket.closed;
  }
  for (const [what, hello] of cases) {
    const socket = openSocket(t, `wss://127.0.0.1:${rv.port}/api/computer`, ca);
    const challenge = await until(() => socket.messages.find((m) => m.t === 'challenge'), 'a challenge');
    socket.ws.send(JSON.stringify({ t: 'hello', v: 1, ...hello(L.fromBase64url(challenge.nonce)) }));
    const closed = await socket.closed;
    assert.equal(closed.code, 4001, what);
    assert.ok(!socket.messages.some((m) => m.t === 'welcome'), `${what}: no welcome`);
  }
  const wrongVersion = openSocket(t, `wss://127.0.0.1:${rv.port}/api/computer`, ca);
  await until(() => wrongVersion.messages.length, 'a challenge');
  wrongVersion.ws.send(JSON.stringify({ t: 'hello', v: 2 }));
  assert.equal((await wrongVersion.closed).code, 4002);
});

test('devices reach their computer as opaque streams, both ways, and learn why they end', async (t) => {
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const computer = await connectComputer(t, rv, ca, {
    answer: (r) => (r.path === '/api/link/start' ? { status: 429, retryAfter: 7, body: '{"error":"wait"}' } : { status: 200, body: '{"name":"Desk"}' }),
  });
  const base = `${rv.url}/c/${computer.hostId}`;

  // Linking requests: passed on with the device's address, answered with the computer's status.
  const hello = await get(`${base}/api/hello`, ca);
  assert.deepEqual([hello.status, JSON.parse(hello.text)], [200, { name: 'Desk' }]);
  const start = await get(`${base}/api/link/start`, ca, { method: 'POST', body: '{"via":"code","share":"x"}' });
  assert.deepEqual([start.status, start.headers['retry-after']], [429, '7']);
  const forwarded = computer.got.requests.find((r) => r.path === '/api/link/start');
  assert.deepEqual(JSON.parse(forwarded.body), { via: 'code', share: 'x' });
  assert.equal(forwarded.from, 'internet 127.0.0.1');
  assert.equal((await get(`${base}/api/link/start`, ca, { method: 'POST', body: 'not json' })).status, 400);

  // A device connection: text both ways, pings answered by the device, the computer's close code and reason.
  const device = openSocket(t, `wss://127.0.0.1:${rv.port}/c/${computer.hostId}/api/ws`, ca);
  await device.opened;
  const { socket, origin } = await until(() => computer.got.sockets[0], 'the device at the computer');
  assert.deepEqual(origin, { address: 'internet 127.0.0.1', from: 'internet' });
  socket.send(JSON.stringify({ t: 'challenge', nonce: 'n' }));
  await until(() => device.messages.length, 'the challenge at the device');
  assert.deepEqual(device.messages[0], { t: 'challenge', nonce: 'n' });
  device.ws.send('{"t":"hello"}');
  await until(() => computer.got.sockets[0].messages.length, 'the hello at the computer');
  assert.deepEqual(computer.got.sockets[0].messages, ['{"t":"hello"}']);
  const ponged = new Promise((resolve) => socket.once('pong', resolve));
  socket.ping();
  await ponged;
  socket.close(4003, 'This device was removed on the computer. Link it again.');
  assert.deepEqual(await device.closed, { code: 4003, reason: 'This device was removed on the computer. Link it again.' });

  // The device leaving reaches the computer as a close.
  const second = openSocket(t, `wss://127.0.0.1:${rv.port}/c/${computer.hostId}/api/ws`, ca);
  await second.opened;
  const { socket: secondSocket } = await until(() => computer.got.sockets[1], 'the second device');
  const gone = new Promise((resolve) => secondSocket.once('close', resolve));
  second.ws.close();
  await gone;

  // A computer nobody connected: the device and its requests are told at once.
  const nobody = 'f'.repeat(32);
  assert.equal((await openSocket(t, `wss://127.0.0.1:${rv.port}/c/${nobody}/api/ws`, ca).closed).code, 4010);
  assert.equal((await get(`${rv.url}/c/${nobody}/api/hello`, ca)).status, 503);
});

test('the bounds: devices per computer, message sizes, requests per address, idle devices', async (t) => {
  const ca = makeTestCa(t);
  let now = Date.now();
  const rv = await startRendezvous(t, ca, {
    limits: { devicesPerComputer: 2, deviceMessageBytes: 1024, requestsPerMinute: 12, idleSeconds: 20 },
    now: () => now,
  });
  const computer = await connectComputer(t, rv, ca);
  const address = `wss://127.0.0.1:${rv.port}/c/${computer.hostId}/api/ws`;
  const devices = [openSocket(t, address, ca), openSocket(t, address, ca)];
  await until(() => computer.got.sockets.length === 2, 'two devices at the computer');
  const third = openSocket(t, address, ca);
  assert.equal((await third.closed).code, 4011, 'a third device is one too many');

  devices[0].ws.send('x'.repeat(2000));
  assert.equal((await devices[0].closed).code, 1009, 'a message beyond the size is refused');

  // Idle: with no traffic either way for the limit, the device is let go.
  now += 21_000;
  assert.equal((await devices[1].closed).code, 1006);

  // Requests of one address within a minute (the connections above counted too).
  let status = 0;
  for (let i = 0; i < 12 && status !== 429; i += 1) status = (await get(`${rv.url}/c/${computer.hostId}/`, ca)).status;
  assert.equal(status, 429);
});
