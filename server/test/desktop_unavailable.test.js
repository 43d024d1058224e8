// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A desktop that cannot be reached (hostbridge ends with 69) or a hostbridge that is
// left stopped: the server says so to Halvek and to devices, and tries again.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Hostbridge } = require('../lib/bridge/hostbridge');
const { Output } = require('../lib/output');
const { FIXTURE_BRIDGE, tempDir, Lines, startServer, request } = require('./support/helpers');
const { connectDevice } = require('./support/devices');

const PIN = '135790';
const REASON = 'cannot open display :5 (no X server answers)';

// Runs every pause at once, noting how long it would have been.
function recordingTimers() {
  const delays = [];
  return {
    delays,
    setTimeout: (fn, ms) => { delays.push(ms); return setImmediate(fn); },
    clearTimeout: (handle) => clearImmediate(handle),
  };
}

test('an unreachable desktop is tried again with a growing pause until hostbridge reports', async (t) => {
  const log = path.join(tempDir(t), 'bridge.log');
  const lines = new Lines();
  const timers = recordingTimers();
  const bridge = new Hostbridge({
    path: FIXTURE_BRIDGE, output: new Output((l) => lines.add(l)), timers, maxUnavailableDelayMs: 8000,
    env: { ...process.env, FIXTURE_LOG: log, FIXTURE_UNAVAILABLE_RUNS: '6' },
  });
  t.after(() => bridge.stop(1000));
  const problems = [];
  bridge.on('problem', (p) => problems.push(p));
  bridge.start();
  await lines.waitFor('Desktop available again.');
  assert.deepEqual(timers.delays, [1000, 2000, 4000, 8000, 8000, 8000]);
  assert.equal(lines.all.filter((l) => l.startsWith(`Desktop not available: ${REASON}. Trying again in`)).length, 6);
  assert.ok(lines.all.includes(`Desktop not available: ${REASON}. Trying again in 1 second.`));
  assert.ok(lines.all.includes(`hostbridge: ${REASON}`), 'its own line still reaches the log');
  assert.deepEqual(problems, [{ kind: 'unavailable', reason: REASON }, null]);
  assert.equal(fs.readFileSync(log, 'utf8').split('\n').filter((l) => l === 'started').length, 7);
  assert.equal(bridge.running, true);
});

test('while the desktop is unavailable devices are told and the state shows no permissions', async (t) => {
  const { port, lines } = await startServer(t, {
    env: { OSTRANE_PIN: PIN, FIXTURE_UNAVAILABLE_RUNS: '1000000' },
    // Quick retries, but not a storm of processes that starves the device's channel on a busy machine.
    hostbridgeOptions: { unavailableDelayMs: 50, maxUnavailableDelayMs: 100 },
    waitForStatus: false,
  });
  await lines.waitFor(`Desktop not available: ${REASON}.`);
  const { socket } = await connectDevice(t, port, { pin: PIN });
  const error = await socket.waitFor('error');
  assert.equal(error.code, 'desktop');
  assert.match(error.msg, /not available/);
  // Not known: the application decides nothing on them.
  assert.deepEqual((await request(port, 'state')).json.permissions, { ax: false, screen: false, known: false });
  // It keeps trying rather than giving up after three.
  const tries = () => lines.all.filter((l) => l.startsWith('Desktop not available')).length;
  for (let i = 0; i < 250 && tries() < 6; i++) await new Promise((r) => setTimeout(r, 20));
  assert.ok(tries() >= 6, `tried ${tries()} times`);
  assert.ok(!lines.all.some((l) => l.startsWith('Desktop control stopped')));
});

test('a hostbridge left stopped is reported to Halvek and devices, and forgets its permissions', async (t) => {
  const { port, lines } = await startServer(t, {
    env: { OSTRANE_PIN: PIN, FIXTURE_FAIL_AFTER_FIRST: '3' },
    hostbridgeOptions: { restartDelayMs: 10 },
  });
  assert.deepEqual((await request(port, 'state')).json.permissions, { ax: true, screen: true });
  // A device that comes while or after it stops hears of it all the same.
  const { socket } = await connectDevice(t, port, { pin: PIN });
  await lines.waitFor('Desktop control stopped: ');
  const error = await socket.waitFor('error', (m) => m.code === 'desktop');
  assert.match(error.msg, /Restart Server/);
  assert.deepEqual((await request(port, 'state')).json.permissions, { ax: false, screen: false, known: false });
});
