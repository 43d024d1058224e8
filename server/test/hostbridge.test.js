// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { once } = require('node:events');
const { Hostbridge } = require('../lib/bridge/hostbridge');
const { Permissions } = require('../lib/permissions');
const { Output, PERMISSION_LINES: P } = require('../lib/output');
const { builtHostbridge, NOT_BUILT, FIXTURE_BRIDGE, tempDir, Lines } = require('./support/helpers');

function driver(t, options) {
  const lines = new Lines();
  const output = new Output((line) => lines.add(line));
  const bridge = new Hostbridge({ output, ...options });
  const messages = [];
  bridge.on('message', (m) => messages.push(m));
  t.after(() => bridge.stop(1000));
  return { bridge, lines, output, messages };
}

function nextMessage(bridge, type) {
  return new Promise((resolve) => {
    const listener = (m) => {
      if (m.t !== type) return;
      bridge.removeListener('message', listener);
      resolve(m);
    };
    bridge.on('message', listener);
  });
}

// Runs every restart at once, as a clock that has been moved on.
const immediateTimers = {
  setTimeout: (fn) => setImmediate(fn),
  clearTimeout: (handle) => clearImmediate(handle),
};

test('the real hostbridge: status and displays come in, commands go out, closing its input ends it', async (t) => {
  const helper = builtHostbridge();
  if (!helper) {
    t.skip(NOT_BUILT);
    return;
  }
  const env = { ...process.env, HOSTBRIDGE_BACKEND: 'sim', HOSTBRIDGE_SIM_AX: '1', HOSTBRIDGE_SIM_SCREEN: '0' };
  const { bridge, lines, output, messages } = driver(t, { path: helper, env });
  const permissions = new Permissions(output);
  bridge.on('message', (m) => permissions.onMessage(m));
  const firstDisplays = nextMessage(bridge, 'displays');
  bridge.start();
  const displays = await firstDisplays;
  assert.deepEqual(messages[0], { t: 'status', ax: true, screen: false });
  assert.ok(Array.isArray(displays.list) && displays.list.length >= 1);
  assert.deepEqual(permissions.state, { ax: true, screen: false });
  assert.deepEqual(lines.all, [P.axAllowed, P.screenMissing]);

  // A command it answers: the display list again.
  const again = nextMessage(bridge, 'displays');
  assert.equal(bridge.send({ t: 'displays' }), true);
  assert.deepEqual(await again, displays);

  const exit = once(bridge, 'exit');
  await bridge.stop();
  assert.deepEqual((await exit)[0], { code: 0, signal: null });
  assert.equal(bridge.running, false);
  assert.equal(bridge.send({ t: 'displays' }), false);
});

test('the status a hostbridge restart repeats prints no lines again', () => {
  const lines = [];
  const permissions = new Permissions(new Output((l) => lines.push(l)));
  const sequence = [
    [{ t: 'status', ax: false, screen: false }, [P.axMissing, P.screenMissing]],
    [{ t: 'displays', list: [] }, []],
    [{ t: 'status', ax: false, screen: false }, []],
    [{ t: 'status', ax: true, screen: false }, [P.axAllowed]],
    [{ t: 'status', ax: true, screen: true }, [P.screenAllowed]],
    [{ t: 'status', ax: false, screen: true }, [P.axMissing]],
  ];
  for (const [message, expected] of sequence) {
    lines.length = 0;
    permissions.onMessage(message);
    assert.deepEqual(lines, expected, JSON.stringify(message));
  }
  assert.deepEqual(permissions.state, { ax: false, screen: true });
});

test('hostbridge ending with status 75 is started again at once', async (t) => {
  const log = path.join(tempDir(t), 'bridge.log');
  const env = { ...process.env, FIXTURE_LOG: log, FIXTURE_EXIT_ONCE: '75' };
  // Timers that fail the test: a restart for status 75 must not wait.
  const noTimers = { setTimeout: () => assert.fail('no delayed restart'), clearTimeout: () => {} };
  const { bridge, lines } = driver(t, { path: FIXTURE_BRIDGE, env, timers: noTimers });
  const status = nextMessage(bridge, 'status');
  const exits = [];
  bridge.on('exit', (e) => exits.push(e.code));
  bridge.start();
  await status;
  assert.deepEqual(exits, [75]);
  assert.deepEqual(fs.readFileSync(log, 'utf8').trim().split('\n'), ['started', 'started']);
  await lines.waitFor('hostbridge asked to be started again.');
  assert.equal(bridge.send({ t: 'displays' }), true);
});

test('a hostbridge that keeps failing is started again three times, then left stopped', async (t) => {
  const log = path.join(tempDir(t), 'bridge.log');
  const env = { ...process.env, FIXTURE_LOG: log, FIXTURE_EXIT_ALWAYS: '3' };
  const { bridge, lines } = driver(t, { path: FIXTURE_BRIDGE, env, timers: immediateTimers });
  bridge.start();
  await lines.waitFor('hostbridge stopped again (status 3)');
  assert.equal(fs.readFileSync(log, 'utf8').trim().split('\n').length, 4);
  assert.deepEqual(lines.all.filter((l) => l.startsWith('hostbridge stopped (status 3); starting it again.')).length, 3);
  assert.equal(bridge.running, false);
});

test('a hostbridge that cannot be started is reported, not retried', async (t) => {
  const missing = path.join(tempDir(t), 'no-such-hostbridge');
  const { bridge, lines } = driver(t, { path: missing, timers: immediateTimers });
  const exit = once(bridge, 'exit');
  bridge.start();
  assert.equal((await exit)[0].error.code, 'ENOENT');
  await lines.waitFor(`Could not start hostbridge at ${missing}`);
  assert.equal(bridge.running, false);
});
