// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Locking, inhibitors and waking around devices, on a virtual clock with stand-in tools.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { EventEmitter } = require('node:events');
const { Presence, onMainsPower, LOCK_DELAY_MS } = require('../lib/devices/presence');
const { DEFAULT_SETTINGS } = require('../lib/settings');
const { tempDir } = require('./support/helpers');

// Timers that run only when the test moves the clock.
function virtualTimers() {
  let now = 0;
  let jobs = [];
  return {
    setTimeout: (fn, ms) => { const job = { at: now + ms, fn }; jobs.push(job); return job; },
    clearTimeout: (job) => { jobs = jobs.filter((j) => j !== job); },
    setInterval: () => ({ unref() {} }),
    clearInterval: () => {},
    advance(ms) {
      now += ms;
      const due = jobs.filter((j) => j.at <= now);
      jobs = jobs.filter((j) => j.at > now);
      for (const job of due) job.fn();
    },
  };
}

function tools({ fail = [] } = {}) {
  const started = [];
  const run = (command, args) => {
    const child = new EventEmitter();
    child.exitCode = null;
    child.signalCode = null;
    child.command = [command, ...args].join(' ');
    child.kill = (signal) => { child.signalCode = signal; child.emit('exit', null, signal); };
    started.push(child);
    if (fail.includes(command)) setImmediate(() => { child.exitCode = 1; child.emit('exit', 1, null); });
    return child;
  };
  return { started, run };
}

function presenceWith(settings, { fail, env = { DISPLAY: ':5' }, mains = true } = {}) {
  const timers = virtualTimers();
  const t = tools({ fail });
  const lines = [];
  const current = { ...DEFAULT_SETTINGS, ...settings };
  const presence = new Presence({
    settings: () => current, output: { line: (l) => lines.push(l) }, env, run: t.run, timers, mainsPower: () => mains,
  });
  return { presence, timers, started: t.started, lines, settings: current };
}

const commands = (started) => started.map((c) => c.command);
const live = (started) => started.filter((c) => c.signalCode === null && c.exitCode === null).map((c) => c.command);

test('the session is locked 20 seconds after the last device left, unless one came back', () => {
  const { presence, timers, started } = presenceWith({ lockOnLeave: 'always', keepAwake: false, wakeOnConnect: false });
  presence.connected(1);
  presence.left(0);
  timers.advance(LOCK_DELAY_MS - 1);
  presence.connected(1); // the connection came straight back
  timers.advance(LOCK_DELAY_MS);
  assert.deepEqual(commands(started), []);

  presence.left(0);
  timers.advance(LOCK_DELAY_MS);
  assert.deepEqual(commands(started), ['loginctl lock-session']);

  // "away" locks only after a stretch in which a device came over the internet.
  const cases = [
    ['never', [true], []],
    ['away', [false, false], []],
    ['away', [false, true], ['loginctl lock-session']],
  ];
  for (const [lockOnLeave, internet, locked] of cases) {
    const other = presenceWith({ lockOnLeave, keepAwake: false, wakeOnConnect: false });
    internet.forEach((over, i) => other.presence.connected(i + 1, over));
    other.presence.left(1);
    other.presence.left(0);
    other.timers.advance(LOCK_DELAY_MS * 2);
    assert.deepEqual(commands(other.started), locked, `${lockOnLeave} ${internet}`);
    // The next stretch starts afresh: only LAN devices, no lock.
    other.presence.connected(1, false);
    other.presence.left(0);
    other.timers.advance(LOCK_DELAY_MS * 2);
    assert.deepEqual(commands(other.started), locked, `${lockOnLeave} ${internet}, then the LAN only`);
  }
});

test('an inhibitor keeps the computer awake while a device is in use; the display wakes on connect', () => {
  const { presence, started, settings } = presenceWith({ keepAwake: true, wakeOnConnect: true });
  presence.connected(1);
  assert.deepEqual(commands(started), [
    'xset dpms force on',
    'systemd-inhibit --what=idle:sleep --who=Halvek --why=A device is using this computer --mode=block sleep infinity',
  ]);
  presence.connected(2);
  assert.equal(live(started).filter((c) => c.startsWith('systemd-inhibit')).length, 1, 'one inhibitor however many devices');
  presence.left(1);
  assert.equal(live(started).filter((c) => c.startsWith('systemd-inhibit')).length, 1);
  presence.left(0);
  assert.deepEqual(live(started).filter((c) => c.startsWith('systemd-inhibit')), []);

  presence.connected(1);
  settings.keepAwake = false;
  presence.update();
  assert.deepEqual(live(started).filter((c) => c.startsWith('systemd-inhibit')), []);
});

test('staying reachable holds a sleep inhibitor on mains power only; failures are told once', async () => {
  const onPower = presenceWith({ stayReachable: true, keepAwake: false }, { mains: true, fail: ['systemd-inhibit'] });
  onPower.presence.start();
  assert.deepEqual(commands(onPower.started), ['systemd-inhibit --what=sleep --who=Halvek --why=Devices can reach this computer at any time --mode=block sleep infinity']);
  await new Promise((r) => setImmediate(r));
  onPower.presence.update();
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(onPower.lines, ['Could not keep the computer awake (systemd-inhibit: ended with status 1).']);

  const onBattery = presenceWith({ stayReachable: true, keepAwake: false }, { mains: false });
  onBattery.presence.start();
  assert.deepEqual(commands(onBattery.started), []);
});

test('mains power is read from the power supplies; a machine without a battery counts as on mains', (t) => {
  const root = tempDir(t);
  const supply = (name, files) => {
    fs.mkdirSync(path.join(root, name));
    for (const [file, text] of Object.entries(files)) fs.writeFileSync(path.join(root, name, file), text + '\n');
  };
  assert.equal(onMainsPower(root), true, 'no supplies at all');
  supply('BAT0', { type: 'Battery' });
  supply('AC', { type: 'Mains', online: '0' });
  assert.equal(onMainsPower(root), false);
  fs.writeFileSync(path.join(root, 'AC', 'online'), '1\n');
  assert.equal(onMainsPower(root), true);
  assert.equal(onMainsPower(path.join(root, 'missing')), true);
});
