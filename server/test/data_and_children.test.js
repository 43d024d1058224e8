// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the server leaves behind and hands on: no temporary files from an earlier
// crash, and no secret in the environment of any program it starts.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnServer, portOf, tempDir, FIXTURE_BRIDGE, KEY } = require('./support/helpers');
const { connectDevice } = require('./support/devices');
const { PERMISSION_LINES: P } = require('../lib/output');

const PIN = '246801';

test('temporary files of a save cut short by a crash are removed at start; a live process\'s is kept', { timeout: 60_000 }, async (t) => {
  const data = tempDir(t);
  fs.writeFileSync(path.join(data, 'server.json'), JSON.stringify({ pin: '123456' }));
  const stale = ['server.json.999999991.tmp', 'server.json.999999992.tmp'];
  for (const name of stale) fs.writeFileSync(path.join(data, name), '{"pin": "99');
  const live = `server.json.${process.pid}.tmp`;
  fs.writeFileSync(path.join(data, live), '{}');
  fs.writeFileSync(path.join(data, 'notes.tmp'), 'not ours');
  const { lines } = spawnServer(t, { OSTRANE_DATA: data, OSTRANE_HELPER: FIXTURE_BRIDGE });
  await portOf(lines);
  assert.deepEqual(fs.readdirSync(data).sort(), ['notes.tmp', 'server.json', live].sort());
  assert.ok(lines.all.includes('PIN: 123456'));
});

test('programs the server starts never see the control key or a fixed PIN', { timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const tools = path.join(dir, 'bin');
  fs.mkdirSync(tools);
  // Stand-ins for the desktop tools run when a device connects: each writes its environment down.
  for (const name of ['xset', 'systemd-inhibit']) {
    const file = path.join(tools, name);
    const dump = path.join(dir, `${name}.env`);
    fs.writeFileSync(file, `#!/bin/sh\nenv > "${dump}.part" && mv "${dump}.part" "${dump}"\n`);
    fs.chmodSync(file, 0o755);
  }
  const log = path.join(dir, 'bridge.log');
  const { lines } = spawnServer(t, {
    OSTRANE_DATA: path.join(dir, 'data'), OSTRANE_HELPER: FIXTURE_BRIDGE, FIXTURE_LOG: log, FIXTURE_NOTE_ENV: '1',
    OSTRANE_PIN: PIN, DISPLAY: ':77', PATH: `${tools}:${process.env.PATH}`,
  });
  const port = await portOf(lines);
  await connectDevice(t, port, { pin: PIN });
  const envOf = async (name) => {
    const file = path.join(dir, `${name}.env`);
    for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
    return fs.readFileSync(file, 'utf8');
  };
  for (const name of ['xset', 'systemd-inhibit']) {
    const env = await envOf(name);
    assert.match(env, /^DISPLAY=:77$/m, name);
    assert.ok(!env.includes(KEY) && !env.includes(PIN), `${name} got a secret`);
    assert.doesNotMatch(env, /^(OSTRANE_|FIXTURE_)/m, `${name} gets only what finds the session`);
  }
  await lines.waitFor(P.axAllowed);
  const bridgeEnv = fs.readFileSync(log, 'utf8');
  assert.match(bridgeEnv, /^env .*"DISPLAY"/m);
  assert.ok(!bridgeEnv.includes('OSTRANE_CONTROL') && !bridgeEnv.includes('OSTRANE_PIN'), bridgeEnv);
});
