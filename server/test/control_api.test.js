// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startServer, request, KEY } = require('./support/helpers');
const { hostStateProblems } = require('./support/host_state_shape');
const { PERMISSION_LINES: P } = require('../lib/output');

function seedDevices(dir, devices) {
  fs.writeFileSync(path.join(dir, 'server.json'), JSON.stringify({ pin: '123456', devices }));
}

const PHONE = { id: 'd1', name: 'Anna\'s phone', kind: 'phone', paired: '2026-01-02T03:04:05.000Z' };
const TABLET = { id: 'd2', name: 'Tablet', kind: 'tablet' };

async function serverWithDevices(t) {
  const { tempDir } = require('./support/helpers');
  const dir = tempDir(t);
  seedDevices(dir, [PHONE, TABLET]);
  return startServer(t, { dataDir: dir });
}

test('control requests without the right key are refused and change nothing', async (t) => {
  const { port, lines, dataDir } = await startServer(t);
  const before = fs.readFileSync(path.join(dataDir, 'server.json'), 'utf8');
  const keys = [
    ['missing', null],
    ['empty', ''],
    ['wrong', 'x'.repeat(64)],
    ['a prefix of the key', KEY.slice(0, 63)],
    ['the key and more', KEY + 'k'],
  ];
  const requests = [
    ['state', {}],
    ['set', { body: { notify: true } }],
    ['pin', { body: {} }],
    ['nonsense', {}],
    ['/link-code', {}],
    ['/link-code?fresh=1', {}],
  ];
  for (const [what, key] of keys) {
    for (const [action, options] of requests) {
      const reply = await request(port, action, { ...options, key });
      assert.equal(reply.status, 403, `${action} with ${what} key`);
      assert.equal(typeof reply.json.error, 'string');
      assert.equal(reply.json.state, undefined);
    }
  }
  assert.equal(fs.readFileSync(path.join(dataDir, 'server.json'), 'utf8'), before);
  assert.ok(!lines.all.some((l) => l.includes(KEY)), 'the key never appears in the output');
  assert.equal((await request(port, 'state')).status, 200);
});

test('without a configured key every control request is refused', async (t) => {
  const { port, lines } = await startServer(t, { env: { OSTRANE_CONTROL: '' } });
  for (const key of [null, '']) {
    assert.equal((await request(port, 'state', { key })).status, 403);
    assert.equal((await request(port, '/link-code', { key })).status, 403);
  }
  await lines.waitFor('No control key is set');
});

test('the state document is complete and describes the server', async (t) => {
  const interfaces = {
    lo: [{ address: '127.0.0.1', family: 'IPv4', internal: true }],
    eth0: [
      { address: '192.168.1.20', family: 'IPv4', internal: false },
      { address: 'fe80::1', family: 'IPv6', internal: false },
    ],
    tailscale0: [{ address: '100.64.0.7', family: 'IPv4', internal: false }],
  };
  const { port, lines } = await startServer(t, { interfaces, env: { FIXTURE_SCREEN: '0' } });
  await lines.waitFor(P.screenMissing);
  const { status, json } = await request(port, 'state');
  assert.equal(status, 200);
  assert.deepEqual(hostStateProblems(json), []);
  assert.equal(json.port, port);
  assert.equal(json.name, 'Test Computer');
  assert.equal(json.ownName, 'Test Computer');
  assert.match(json.pin, /^[0-9]{6}$/);
  assert.equal(json.pinFixed, false);
  assert.deepEqual(json.addresses, [`192.168.1.20:${port}`, `100.64.0.7:${port}`]);
  assert.deepEqual(json.permissions, { ax: true, screen: false });
  assert.equal(json.version, '1.0.0');
  assert.equal(json.update, undefined);
  assert.deepEqual(json.devices, []);
  assert.deepEqual(json.clients, []);
  assert.deepEqual(json.settings, {
    remote: true, pinPairing: true, notify: false, clipboard: 'both', sound: true,
    lockOnLeave: 'never', keepAwake: true, stayReachable: false, wakeOnConnect: true, curtain: false, name: '', rendezvous: '',
  });
  assert.equal(json.curtain, false);
  // The lines the application reads, with the real port.
  const head = lines.all.filter((l) => /^(Computer name|Address|Open on|PIN|Halvek is running)/.test(l));
  assert.deepEqual(head, [
    'Computer name: Test Computer',
    `Address: 192.168.1.20:${port}`,
    `Address: 100.64.0.7:${port}`,
    `Open on a phone or tablet: http://192.168.1.20:${port}/`,
    `Open on a phone or tablet: http://100.64.0.7:${port}/`,
    `PIN: ${json.pin}`,
    `Halvek is running at http://127.0.0.1:${port}`,
  ]);
});

test('"set" changes the settings it names and answers with the new state', async (t) => {
  const { port, lines } = await startServer(t);
  const cases = [
    { body: { notify: true }, expect: { notify: true } },
    { body: { clipboard: 'toMac', lockOnLeave: 'away' }, expect: { clipboard: 'toMac', lockOnLeave: 'away' } },
    { body: { sound: false, keepAwake: false, stayReachable: true, wakeOnConnect: false, pinPairing: false },
      expect: { sound: false, keepAwake: false, stayReachable: true, wakeOnConnect: false, pinPairing: false } },
    { body: { name: '  Studio  ' }, expect: { name: 'Studio' }, stateName: 'Studio' },
    { body: { remote: false }, expect: { remote: false }, restart: true },
    { body: { remote: false }, expect: { remote: false } }, // unchanged: no restart
    { body: { remote: true }, expect: { remote: true }, restart: true },
    { body: { name: '' }, expect: { name: '' }, stateName: 'Test Computer' },
    // A rendezvous nobody answers on (loopback): switched on, not online.
    { body: { rendezvous: 'https://127.0.0.1:1/' }, expect: { rendezvous: 'https://127.0.0.1:1' }, remote: { on: true, of: 1 } },
    { body: { rendezvous: '' }, expect: { rendezvous: '' } },
    { body: {}, expect: {} },
  ];
  let settings = (await request(port, 'state')).json.settings;
  for (const c of cases) {
    const { status, json } = await request(port, 'set', { body: c.body });
    assert.equal(status, 200, JSON.stringify(c.body));
    assert.equal(json.ok, true);
    assert.equal(json.restart, c.restart, `restart for ${JSON.stringify(c.body)}`);
    settings = { ...settings, ...c.expect };
    assert.deepEqual(json.state.settings, settings);
    // Without a rendezvous named, internet reach is off; it may be switched on all the same.
    assert.deepEqual(json.state.remote, { on: false, forcedOff: false, online: 0, of: 0, relay: false, ...c.remote });
    if (c.stateName) assert.equal(json.state.name, c.stateName);
    assert.deepEqual(hostStateProblems(json.state), []);
    assert.deepEqual((await request(port, 'state')).json.settings, settings);
  }
  assert.ok(lines.all.includes('Computer name: Studio'), 'a new name is told to the application');
});

test('malformed requests answer 400, 404 or 405 with an error and change nothing', async (t) => {
  const { port, dataDir } = await serverWithDevices(t);
  const file = path.join(dataDir, 'server.json');
  const stateBefore = (await request(port, 'state')).json;
  const fileBefore = fs.readFileSync(file, 'utf8');
  const cases = [
    ['set', { rawBody: '{"notify": tru' }, 400],
    ['set', { rawBody: '' }, 400],
    ['set', { body: [1, 2] }, 400],
    ['set', { body: 'notify' }, 400],
    ['set', { body: { notify: true, volume: 3 } }, 400],
    ['set', { body: { notify: 'yes' } }, 400],
    ['set', { body: { clipboard: 'sideways' } }, 400],
    ['set', { body: { lockOnLeave: true } }, 400],
    ['set', { body: { name: 'x'.repeat(80), notify: 'yes' } }, 400],
    ['set', { rawBody: JSON.stringify({ name: 'x'.repeat(70000) }) }, 413],
    ['set', { method: 'GET' }, 405],
    ['state', { body: {} }, 405],
    ['reboot', { body: {} }, 404],
    ['', {}, 404],
    ['device', { body: { id: 'd1', do: 'paint' } }, 400],
    ['device', { body: { id: 'd1' } }, 400],
    ['device', { body: { id: 1, do: 'remove' } }, 400],
    ['device', { body: { id: 'd1', do: 'rename', name: 5 } }, 400],
    ['disconnect', { body: { id: '1' } }, 400],
    ['disconnect', { body: {} }, 400],
    ['side', { body: { id: 1, side: 'behind' } }, 400],
    ['pin', { rawBody: 'null' }, 400],
    ['/elsewhere', {}, 404],
    ['/link-code', { body: {} }, 405],
  ];
  for (const [action, options, expected] of cases) {
    const reply = await request(port, action, options);
    assert.equal(reply.status, expected, `${action} ${JSON.stringify(options)}`);
    assert.equal(typeof reply.json?.error, 'string', `${action} ${JSON.stringify(options)} says why`);
    assert.ok(reply.json.error.length > 0);
  }
  assert.deepEqual((await request(port, 'state')).json, stateBefore);
  assert.equal(fs.readFileSync(file, 'utf8'), fileBefore);
});

test('well-formed requests that cannot be carried out answer 200 with an error and change nothing', async (t) => {
  const { port, dataDir } = await serverWithDevices(t);
  const file = path.join(dataDir, 'server.json');
  const stateBefore = (await request(port, 'state')).json;
  const fileBefore = fs.readFileSync(file, 'utf8');
  const cases = [
    ['set', { name: 'x'.repeat(80) }, /at most 63 characters/],
    ['set', { sound: false, name: 'two\nlines' }, /one line/],
    ...['http://r.example.org', 'https://r.example.org/path', 'https://user:pw@r.example.org', 'rendezvous']
      .map((rendezvous) => ['set', { rendezvous }, /must be an https:\/\/ address/]),
    ['device', { id: 'd1', do: 'rename', name: '' }, /needs a name/],
    ['device', { id: 'd1', do: 'rename', name: '   ' }, /needs a name/],
    ['device', { id: 'd1', do: 'rename', name: 'x'.repeat(80) }, /at most 63 characters/],
    ['device', { id: 'nope', do: 'remove' }, /no longer linked/],
    ['device', { id: 'nope', do: 'rename', name: 'X' }, /no longer linked/],
    ['disconnect', { id: 99 }, /no longer connected/],
    ['side', { id: 99, side: 'left' }, /no longer connected/],
  ];
  for (const [action, body, error] of cases) {
    const { status, json } = await request(port, action, { body });
    const what = `${action} ${JSON.stringify(body)}`;
    assert.equal(status, 200, what);
    assert.equal(json.ok, false, what);
    assert.match(json.error, error, what);
    assert.deepEqual(json.state, stateBefore, `${what} answers with the unchanged state`);
    assert.deepEqual(hostStateProblems(json.state), []);
  }
  assert.equal(fs.readFileSync(file, 'utf8'), fileBefore);
});

test('"device" renames and removes linked devices', async (t) => {
  const { port } = await serverWithDevices(t);
  let { json } = await request(port, 'state');
  assert.deepEqual(json.devices, [
    { ...PHONE, connected: false },
    { ...TABLET, connected: false },
  ]);
  ({ json } = await request(port, 'device', { body: { id: 'd2', do: 'rename', name: ' Kitchen tablet ' } }));
  assert.equal(json.ok, true);
  assert.deepEqual(json.state.devices.map((d) => [d.id, d.name]), [['d1', 'Anna\'s phone'], ['d2', 'Kitchen tablet']]);
  ({ json } = await request(port, 'device', { body: { id: 'd1', do: 'remove' } }));
  assert.deepEqual(json.state.devices.map((d) => d.id), ['d2']);
  assert.equal((await request(port, 'device', { body: { id: 'd1', do: 'remove' } })).json.ok, false);
});

test('removing a device ends its connections', async (t) => {
  const { port, server, lines } = await serverWithDevices(t);
  const closed = [];
  server.clients.add({ device: 'd1', name: 'Anna\'s phone', kind: 'phone', screen: true, w: 1170, h: 2532 },
    { close: () => closed.push('d1') });
  server.clients.add({ device: 'd2', name: 'Tablet' }, { close: () => closed.push('d2') });
  let { json } = await request(port, 'state');
  assert.deepEqual(json.devices.map((d) => d.connected), [true, true]);
  assert.deepEqual(hostStateProblems(json), []);
  ({ json } = await request(port, 'device', { body: { id: 'd1', do: 'remove' } }));
  assert.deepEqual(closed, ['d1']);
  assert.deepEqual(json.state.clients.map((c) => c.device), ['d2']);
  assert.ok(lines.all.includes('Device disconnected: Anna\'s phone'));
});

test('"disconnect" and "side" act on the live connection', async (t) => {
  const { port, server, lines } = await serverWithDevices(t);
  const calls = [];
  const a = server.clients.add({ device: 'd2', name: 'Tablet', extend: true, w: 2048, h: 1536 },
    { close: () => calls.push(['close', 'a']), side: (s) => calls.push(['side', s]) });
  const b = server.clients.add({ name: 'Guest\nHalvek is running' }, { close: () => calls.push(['close', 'b']) });
  assert.ok(lines.all.includes('Device connected: Tablet'));
  assert.ok(lines.all.includes('Device connected: Guest Halvek is running'), 'a name never breaks a line');

  let { json } = await request(port, 'side', { body: { id: a, side: 'left' } });
  assert.equal(json.ok, true);
  assert.equal(json.state.clients.find((c) => c.id === a).side, 'left');
  assert.equal(server.data.device('d2').side, 'left', 'the side is remembered for the device');

  ({ json } = await request(port, 'disconnect', { body: { id: b } }));
  assert.deepEqual(json.state.clients.map((c) => c.id), [a]);
  assert.deepEqual(calls, [['side', 'left'], ['close', 'b']]);
  assert.ok(lines.all.includes('Device disconnected: Guest Halvek is running'));
  assert.equal((await request(port, 'disconnect', { body: { id: b } })).json.ok, false);
});

test('"pin" makes a new six-digit PIN and tells it; a fixed PIN stays', async (t) => {
  const { port, lines } = await startServer(t);
  const first = (await request(port, 'state')).json.pin;
  const seen = new Set([first]);
  for (let i = 0; i < 3; i++) {
    const { status, json } = await request(port, 'pin', { body: {} });
    assert.equal(status, 200);
    assert.equal(json.ok, true);
    assert.match(json.state.pin, /^[0-9]{6}$/);
    assert.ok(lines.all.includes(`PIN: ${json.state.pin}`));
    seen.add(json.state.pin);
  }
  assert.ok(seen.size >= 3, 'PINs change');

  const fixed = await startServer(t, { env: { OSTRANE_PIN: '246810' } });
  const { status, json } = await request(fixed.port, 'pin', { body: {} });
  assert.equal(status, 200);
  assert.equal(json.ok, false);
  assert.match(json.error, /fixed/);
  assert.equal(json.state.pin, '246810');
  assert.equal(json.state.pinFixed, true);
});

test('a change that cannot be saved answers 500 and changes nothing', async (t) => {
  const { port, dataDir } = await startServer(t);
  const before = (await request(port, 'state')).json;
  // A folder where the next file would be written makes the write fail.
  fs.mkdirSync(path.join(dataDir, `server.json.${process.pid}.tmp`));
  for (const [action, body] of [['set', { notify: true }], ['pin', {}]]) {
    const reply = await request(port, action, { body });
    assert.equal(reply.status, 500, action);
    assert.match(reply.json.error, /could not/i);
  }
  assert.deepEqual((await request(port, 'state')).json, before);
  assert.equal(JSON.parse(fs.readFileSync(path.join(dataDir, 'server.json'), 'utf8')).pin, before.pin);
});
