// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The computer's side of the rendezvous, without one: addresses, the ICE servers it hands
// to its peer connections and to devices, and credentials that run out.
const test = require('node:test');
const assert = require('node:assert/strict');
const { RendezvousLink, rendezvousUrl } = require('../lib/remote/rendezvous_link');
const { forLibrary, forDevice } = require('../lib/remote/ice_servers');

test('only an https address with a name and port is a rendezvous', () => {
  assert.deepEqual(rendezvousUrl('https://r.example.org'), { socket: 'wss://r.example.org/api/computer', service: 'r.example.org' });
  assert.deepEqual(rendezvousUrl('https://r.example.org:8443/'), { socket: 'wss://r.example.org:8443/api/computer', service: 'r.example.org:8443' });
  for (const bad of ['http://r.example.org', 'https://r.example.org/x', 'https://u:p@r.example.org', 'https://r.example.org/?a', 'r.example.org', '']) {
    assert.equal(rendezvousUrl(bad), null, bad);
  }
});

test('STUN and TURN servers in the library\'s form keep the whole user name; bad entries are left out', () => {
  const servers = [
    { urls: ['stun:s.example.org:3478', 'stun:[2001:db8::1]'] },
    { urls: ['turn:t.example.org:3478?transport=udp', 'turn:t.example.org?transport=tcp', 'turns:t.example.org:5349', 'http://nope'], username: '1700000000:abc', credential: 'c/d+e=' },
    { urls: ['turn:no-credentials.example.org'] },
    { urls: 'stun:single.example.org' },
  ];
  assert.deepEqual(forLibrary(servers), [
    'stun:s.example.org:3478',
    'stun:[2001:db8::1]:3478',
    { hostname: 't.example.org', port: 3478, username: '1700000000:abc', password: 'c/d+e=', relayType: 'TurnUdp' },
    { hostname: 't.example.org', port: 3478, username: '1700000000:abc', password: 'c/d+e=', relayType: 'TurnTcp' },
    { hostname: 't.example.org', port: 5349, username: '1700000000:abc', password: 'c/d+e=', relayType: 'TurnTls' },
    'stun:single.example.org:3478',
  ]);
  assert.deepEqual(forDevice(servers).map((s) => s.urls.length), [2, 3, 1, 1]);
});

test('run-out relay credentials are dropped and said once: a relay would refuse them', () => {
  let now = 1_000_000;
  const lines = [];
  const link = new RendezvousLink({ address: 'https://r.example.org', L: null, keys: null, accept: null, request: null, output: { line: (l) => lines.push(l) }, now: () => now });
  link.takeIce({
    servers: [{ urls: ['stun:s.example.org'] }, { urls: ['turn:t.example.org'], username: '1000600:h', credential: 'x' }],
    until: now + 600_000,
  });
  assert.equal(link.iceFor('d').iceServers.length, 2);
  link.troubleWith('d');
  assert.equal(link.iceFor('d').iceTransportPolicy, 'relay');
  now += 600_001;
  const expired = link.iceFor('d');
  assert.deepEqual(expired.iceServers, ['stun:s.example.org:3478']);
  assert.equal(expired.iceTransportPolicy, 'all', 'no relay to insist on');
  link.iceFor('d');
  assert.equal(lines.filter((l) => /run out/.test(l)).length, 1);
});
