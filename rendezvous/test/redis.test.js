// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Two rendezvous instances behind one name, sharing routes through Redis: a device that
// lands on one reaches the computer connected to the other.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, execFileSync } = require('node:child_process');
const { makeTestCa } = require('./support/test_ca');
const { linkCrypto, freePort, startRendezvous, until, openSocket } = require('./support/rendezvous');
const { RedisBus } = require('../lib/redis_bus');
const { RendezvousLink } = require('../../server/lib/remote/rendezvous_link');

function hasRedis() {
  try {
    execFileSync('redis-server', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// Debian's redis-server on a free loopback port, nothing kept on disk; stopped when the test ends.
async function startRedis(t) {
  const port = await freePort();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-redis-'));
  const child = spawn('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no', '--dir', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  t.after(() => {
    child.kill('SIGKILL');
    fs.rmSync(dir, { recursive: true, force: true });
  }); await until(() => /Ready to accept connections/.test(out) || child.exitCode !== null, 'redis-server to start');
  if (child.exitCode !== null) throw new Error(`redis-server ended: ${out}`);
  return `redis://127.0.0.1:${port}`;
}

test('a device on one instance reaches the computer on another through Redis', { skip: !hasRedis() && 'redis-server is not installed (scripts/install-deps installs it)' }, async (t) => {
  const ca = makeTestCa(t);
  const redis = await startRedis(t);
  const one = await startRendezvous(t, ca, { bus: new RedisBus(redis, 'one'), instanceId: 'one' });
  // The second instance answers under the same name as the first, as behind one load balancer.
  const twoPort = await freePort();
  await startRendezvous(t, ca, { bus: new RedisBus(redis, 'two'), instanceId: 'two', port: twoPort });
  const L = await linkCrypto;
  const keys = L.newSigningKey();
  const sockets = [];
  const link = new RendezvousLink({
    address: one.url, L, keys: () => keys,
    accept: (socket) => {
      sockets.push(socket);
      socket.send('{"t":"challenge"}');
      socket.on('message', (d) => socket.send(`echo ${d}`));
    },
    request: async (r) => ({ status: 200, body: JSON.stringify({ path: r.path }) }),
    output: { line: () => {} },
    tls: { ca: ca.caPem },
  });
  link.start();
  t.after(() => link.stop());
  await until(() => link.online, 'the computer online on instance one');
  const hostId = L.hostIdOf(keys.publicKey);

  const device = openSocket(t, `wss://127.0.0.1:${twoPort}/c/${hostId}/api/ws`, ca);
  await until(() => device.messages.length, 'the computer\'s first message through instance two');
  device.ws.send('hello');
  await until(() => device.messages.includes('echo hello'), 'the echo');
  assert.deepEqual(device.messages, [{ t: 'challenge' }, 'echo hello']);
  // A linking request on instance two, answered by the computer on instance one.
  const https = require('node:https');
  const body = await new Promise((resolve, reject) => {
    https.get(`https://127.0.0.1:${twoPort}/c/${hostId}/api/hello`, { ca: ca.caPem }, (res) => {
      let text = '';
      res.on('data', (c) => { text += c; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    }).on('error', reject);
  });
  assert.deepEqual([body.status, JSON.parse(body.text)], [200, { path: '/api/hello' }]);

  // The computer gone from instance one: the device on instance two learns it.
  const closed = device.closed;
  link.stop();
  assert.equal((await closed).code, 4010);
});
