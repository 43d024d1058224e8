// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The server as the application runs it: node mac/server.js with its environment.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { once } = require('node:events');
const {
  spawnServer, portOf, request, tempDir, builtHostbridge, NOT_BUILT, FIXTURE_BRIDGE, KEY,
} = require('./support/helpers');
const { hostStateProblems } = require('./support/host_state_shape');
const { PERMISSION_LINES: P } = require('../lib/output');

test('settings, devices and the PIN survive a crash of the server', async (t) => {
  const data = tempDir(t);
  fs.writeFileSync(path.join(data, 'server.json'), JSON.stringify({ devices: [{ id: 'd1', name: 'Phone' }] }));
  const env = { OSTRANE_DATA: data, OSTRANE_HELPER: FIXTURE_BRIDGE };

  const first = spawnServer(t, env);
  const port = await portOf(first.lines);
  await request(port, 'set', { body: { notify: true, clipboard: 'off', name: 'Desk' } });
  await request(port, 'device', { body: { id: 'd1', do: 'rename', name: 'Anna' } });
  const before = (await request(port, 'pin', { body: {} })).json.state;
  first.child.kill('SIGKILL');
  await first.exited;

  const second = spawnServer(t, env);
  const port2 = await portOf(second.lines);
  const after = (await request(port2, 'state')).json;
  assert.deepEqual(after.settings, before.settings);
  assert.equal(after.pin, before.pin);
  assert.deepEqual(after.devices, before.devices);
  assert.equal(after.devices[0].name, 'Anna');
  assert.ok(second.lines.all.includes(`PIN: ${before.pin}`));
  assert.ok(second.lines.all.includes('Computer name: Desk'));
  assert.deepEqual(fs.readdirSync(data), ['server.json'], 'no temporary files are left behind');
});

test('a data file that cannot be read is kept aside and reported', async (t) => {
  const data = tempDir(t);
  fs.writeFileSync(path.join(data, 'server.json'), '{"settings": {"notify": tr');
  const { lines } = spawnServer(t, { OSTRANE_DATA: data, OSTRANE_HELPER: FIXTURE_BRIDGE });
  const port = await portOf(lines);
  await lines.waitFor(/could not be read; it was kept as .*server\.json\.broken-/);
  assert.equal((await request(port, 'state')).json.settings.notify, false);
  const aside = fs.readdirSync(data).find((f) => f.startsWith('server.json.broken-'));
  assert.equal(fs.readFileSync(path.join(data, aside), 'utf8'), '{"settings": {"notify": tr');
});

test('on SIGTERM the server closes hostbridge\'s input and waits for it to end', async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const { child, lines, exited } = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, FIXTURE_LOG: log });
  await portOf(lines);
  await lines.waitFor(P.axAllowed);
  child.kill('SIGTERM');
  const [code] = await exited;
  assert.equal(code, 0);
  assert.deepEqual(fs.readFileSync(log, 'utf8').trim().split('\n'), ['started', 'eof', 'ended']);
});

test('when nobody reads its output any more, the server ends in order', async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const { child, lines, exited } = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, FIXTURE_LOG: log });
  const port = await portOf(lines);
  await lines.waitFor(P.axAllowed);
  child.stdout.destroy();
  // A new PIN is a line to print, and printing it fails.
  await request(port, 'pin', { body: {} }).catch(() => {});
  const [code] = await exited;
  assert.equal(code, 0);
  assert.deepEqual(fs.readFileSync(log, 'utf8').trim().split('\n'), ['started', 'eof', 'ended']);
});

test('a port in use, a port that is no port and a bad fixed PIN are reported, and the server ends', async (t) => {
  const blocker = net.createServer();
  blocker.listen(0, '127.0.0.1');
  await once(blocker, 'listening');
  t.after(() => blocker.close());
  const taken = blocker.address().port;
  const cases = [
    ['8765', /^OSTRANE_PIN must be six digits/, { OSTRANE_PIN: '1234' }],
    [String(taken), new RegExp(`^Could not listen on port ${taken} \\(every address of this computer\\): .*EADDRINUSE.*another port with PORT, for example PORT=${taken + 1}$`)],
    ['70000', /^Could not listen on port 70000 \(every address of this computer\): not a port number$/],
  ];
  for (const [portText, line, env] of cases) {
    const { lines, exited } = spawnServer(t, { PORT: portText, OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, ...env });
    const [code] = await exited;
    assert.notEqual(code, 0);
    await lines.waitFor(line);
    assert.ok(!lines.all.some((l) => l.startsWith('Halvek is running')));
  }
});

test('with the real hostbridge the state carries its permissions and the lines follow them', async (t) => {
  const helper = builtHostbridge();
  if (!helper) {
    t.skip(NOT_BUILT);
    return;
  }
  const dir = tempDir(t);
  const { child, lines, exited } = spawnServer(t, {
    OSTRANE_DATA: dir, OSTRANE_HELPER: helper, HOSTBRIDGE_BACKEND: 'sim', HOSTBRIDGE_SIM_AX: '0', HOSTBRIDGE_SIM_SCREEN: '1',
  });
  const port = await portOf(lines);
  await lines.waitFor(P.axMissing);
  await lines.waitFor(P.screenAllowed);
  const state = (await request(port, 'state')).json;
  assert.deepEqual(hostStateProblems(state), []);
  assert.deepEqual(state.permissions, { ax: false, screen: true });
  const pid = Number(/pid (\d+)/.exec(await lines.waitFor('hostbridge started'))[1]);
  assert.ok(!lines.all.some((l) => l.includes(KEY)));

  child.kill('SIGTERM');
  const [code] = await exited;
  assert.equal(code, 0);
  assert.throws(() => process.kill(pid, 0), { code: 'ESRCH' }, 'hostbridge has ended');
});

test('the running line waits for hostbridge\'s first status, so the first state carries real permissions', async (t) => {
  const dir = tempDir(t);
  const free = net.createServer().listen(0, '127.0.0.1');
  await once(free, 'listening');
  const wanted = free.address().port;
  await new Promise((resolve) => free.close(resolve));
  const { lines } = spawnServer(t, {
    PORT: String(wanted), OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, FIXTURE_LOG: path.join(dir, 'bridge.log'),
    FIXTURE_STATUS_DELAY_MS: '700',
  });
  // The application's window asks for the state every 1.5 s from its start: until the
  // permissions are known the server says it is not ready, and no state it gives carries
  // permissions that are not known yet. (The running line may reach this test a moment
  // after the first state that follows it: what counts is what each answer holds.)
  const early = [];
  while (!lines.all.some((l) => l.startsWith('Halvek is running'))) {
    const reply = await request(wanted, 'state').catch(() => null);
    if (reply) early.push(reply);
    if (reply && reply.status === 200) break;
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  const port = await portOf(lines);
  assert.equal(port, wanted);
  const statuses = early.map((r) => r.status);
  assert.ok(statuses.includes(503), `the state was asked for while the server started: ${statuses}`);
  assert.ok(statuses.every((status) => status === 503 || status === 200), `answers while starting: ${statuses}`);
  for (const reply of early.filter((r) => r.status === 200)) {
    assert.deepEqual(reply.json.permissions, { ax: true, screen: true }, 'a state before the permissions were known');
  }
  // What the application asks for as soon as it sees the running line.
  const state = (await request(port, 'state')).json;
  assert.deepEqual(state.permissions, { ax: true, screen: true });
  const order = lines.all.filter((l) => [P.axAllowed, P.screenAllowed].includes(l) || l.startsWith('Halvek is running'));
  assert.deepEqual(order.map((l) => l.split(' ')[0]), [P.axAllowed, P.screenAllowed, 'Halvek'].map((l) => l.split(' ')[0]));
});

test('a hostbridge that cannot start does not keep the server from running', async (t) => {
  const dir = tempDir(t);
  const { lines } = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: path.join(dir, 'no-such-hostbridge') });
  const started = Date.now();
  await portOf(lines);
  assert.ok(Date.now() - started < 4000, 'it did not wait for a status that cannot come');
  assert.ok(lines.all.some((l) => l.startsWith('Could not start hostbridge')));
});

test('started by the application, the server and hostbridge end when its input ends', { timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const { child, lines, exited } = spawnServer(t, {
    OSTRANE_APP: '1', OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, FIXTURE_LOG: log,
  });
  await portOf(lines);
  // The application is gone (killed, so it signals nothing): only its pipe closes.
  child.stdin.end();
  const [code] = await exited;
  assert.equal(code, 0);
  assert.ok(lines.all.includes('Stopping (input closed).'));
  assert.deepEqual(fs.readFileSync(log, 'utf8').trim().split('\n'), ['started', 'eof', 'ended']);
});

test('the application closing the input and then signalling is one orderly end', { timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const { child, lines, exited } = spawnServer(t, {
    OSTRANE_APP: '1', OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, FIXTURE_LOG: log,
  });
  await portOf(lines);
  child.stdin.end();
  child.kill('SIGTERM');
  const [code] = await exited;
  assert.equal(code, 0);
  assert.deepEqual(fs.readFileSync(log, 'utf8').trim().split('\n'), ['started', 'eof', 'ended']);
});
