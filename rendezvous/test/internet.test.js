// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The computer's server on the internet: its connection to the rendezvous, devices that
// link and connect through it (served exactly as on the LAN), and what the rendezvous
// going away does. The rendezvous and the server run here, on loopback.
const test = require('node:test');
const assert = require('node:assert/strict');
const { makeTestCa } = require('./support/test_ca');
const { startRendezvous, until } = require('./support/rendezvous');
const { startServer, request } = require('../../server/test/support/helpers');
const { linkDevice, openSocket, connectDevice, waitForCommand, linkCrypto } = require('../../server/test/support/devices');

// A server whose settings name the rendezvous; resolves once it is online there.
async function onlineServer(t, rv, ca) {
  const server = await startServer(t, { rendezvousTls: { ca: ca.caPem } });
  const { json } = await request(server.port, 'set', { body: { rendezvous: rv.url } });
  assert.equal(json.ok, true);
  const state = await until(async () => {
    const s = (await request(server.port, 'state')).json;
    return s.remote.online === 1 && s;
  }, 'the computer online at the rendezvous');
  const L = await linkCrypto;
  const hostId = L.hostIdOf(server.server.computerKey().publicKey);
  assert.deepEqual(state.remote, { on: true, forcedOff: false, online: 1, of: 1, relay: false });
  assert.equal(state.page, `${rv.url}/c/${hostId}/`);
  return { ...server, hostId, at: { url: `${rv.url}/c/${hostId}`, ca: ca.caPem } };
}

async function linkByCode(server, name = 'Phone') {
  const code = (await request(server.port, '/link-code')).json.code;
  const linked = await linkDevice(server.at, { code, name, kind: 'phone', w: 1170, h: 2532 });
  assert.equal(linked.status, 200, JSON.stringify(linked.json));
  return linked.json;
}

test('a device links by code through the rendezvous and is served as on the LAN, from the internet', async (t) => {
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const server = await onlineServer(t, rv, ca);

  // The PIN is for the same network only; the code links, end to end.
  const byPin = await linkDevice(server.at, { pin: (await request(server.port, 'state')).json.pin, name: 'Guess' });
  assert.equal(byPin.status, 403);
  assert.match(byPin.json.error, /link code/);
  const credentials = await linkByCode(server);

  const socket = await openSocket(t, server.at, credentials, { mode: 'screen' });
  const welcome = await socket.waitFor('welcome', () => true, 10_000);
  assert.equal(welcome.protocol, 1);
  await socket.waitFor('ready', () => true, 15_000);
  // Its offers name the rendezvous's STUN and TURN servers for the device.
  const offer = socket.messages.find((m) => m.t === 'rtcOffer');
  assert.deepEqual(offer.ice.map((s) => s.urls[0]), ['stun:127.0.0.1:3478', 'turn:127.0.0.1:3478?transport=udp']);
  assert.match(offer.ice[1].username, /^\d+:[0-9a-f]{32}$/);

  const client = await until(async () => (await request(server.port, 'state')).json.clients[0], 'the client in the state');
  assert.equal(client.from, 'internet');
  assert.equal(client.relay, false, 'on loopback the pair is direct');
  // A tap over the encrypted channel reaches hostbridge.
  socket.send({ t: 'click', b: 'left' });
  await waitForCommand(server.fixtureLog, (c) => c.t === 'click');
});

test('the rendezvous stopped mid-session: the session goes on, and the computer comes back online with it', async (t) => {
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const server = await onlineServer(t, rv, ca);
  const credentials = await linkByCode(server);
  const socket = await openSocket(t, server.at, credentials);
  await socket.waitFor('ready', () => true, 15_000);

  await rv.stop();
  await until(async () => (await request(server.port, 'state')).json.remote.online === 0, 'remote.online to drop');
  const state = (await request(server.port, 'state')).json;
  assert.equal(state.page, undefined, 'no page address while offline');
  assert.equal(state.clients.length, 1, 'the device is still connected');
  // Its channel still carries what it does, and the computer still hears from it.
  socket.send({ t: 'key', k: 'a' });
  await waitForCommand(server.fixtureLog, (c) => c.t === 'key' && c.k === 'a');
  await socket.waitFor('alive', (m) => m.via === 'channel', 10_000);

  await startRendezvous(t, ca, { port: rv.port });
  await until(async () => (await request(server.port, 'state')).json.remote.online === 1, 'remote.online back', 20_000);
});

test('the computer refuses a device of another computer and a replayed hello through the rendezvous', async (t) => {
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const first = await onlineServer(t, rv, ca);
  const second = await onlineServer(t, rv, ca);
  assert.notEqual(first.hostId, second.hostId);
  const credentials = await linkByCode(first);

  // Linked with the first computer, knocking at the second one's address.
  const elsewhere = await openSocket(t, second.at, credentials);
  assert.equal((await elsewhere.closed).code, 4001);

  // A hello recorded on one connection, sent again on a new one: its challenge is another.
  const recorded = await openSocket(t, first.at, credentials);
  await recorded.waitFor('welcome', () => true, 10_000);
  const hello = { t: 'hello', device: credentials.device, nonce: Buffer.from(recorded.nonce).toString('base64url'), proof: recorded.sentProof };
  const { DeviceSocket } = require('../../server/test/support/devices');
  const replay = new DeviceSocket(t, first.at);
  await replay.opened;
  await replay.waitFor('challenge');
  replay.sendOnWebSocket(hello);
  assert.equal((await replay.closed).code, 4001);
});
