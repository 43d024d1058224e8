// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What one device may ask of the server and hostbridge: floods are cut down to a
// fair share, typing ends with the device, and a device that stops reading is let go.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, request } = require('./support/helpers');
const { connectDevice, bridgeCommands, waitForCommand } = require('./support/devices');
const { DeviceSession } = require('../lib/devices/device_session');
const { Allowance, MESSAGE_BACKLOG } = require('../lib/devices/device_limits');

const PIN = '135790';

function commandsOf(fixtureLog, t) {
  return bridgeCommands(fixtureLog).filter((c) => c.t === t);
}

async function settle(fixtureLog, t, ms = 400) {
  // The stand-in hostbridge logs every line it reads; wait until the count stops moving.
  let last = -1;
  for (;;) {
    const count = commandsOf(fixtureLog, t).length;
    if (count === last) return count;
    last = count;
    await new Promise((r) => setTimeout(r, ms));
  }
}

test('a flood of large clipboard texts reaches hostbridge only as a fair share, and the server keeps answering', async (t) => {
  const { port, fixtureLog } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const { socket } = await connectDevice(t, port, { pin: PIN });
  const big = 'x'.repeat(100_000);
  const started = performance.now();
  for (let i = 0; i < 200; i++) socket.send({ t: 'clip', s: `${i}${big}` });
  const state = await request(port, 'state');
  assert.equal(state.status, 200);
  const passed = await settle(fixtureLog, 'clip');
  // 2 MB at once plus 1 MB a second for as long as the flood took to arrive (at most this
  // long, on however busy a machine): far from 200.
  const seconds = (performance.now() - started) / 1000;
  const share = Math.ceil((2 + seconds) * 1024 * 1024 / 100_000);
  assert.ok(passed >= 5 && passed <= share, `${passed} of 200 clipboard texts reached hostbridge in ${seconds.toFixed(1)} s`);
  assert.equal(state.json.clients.length, 1, 'the device stays connected');
});

test('text to type is bounded per device, the device is told, and its typing ends when it disconnects', async (t) => {
  const { port, fixtureLog, server } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const { socket } = await connectDevice(t, port, { pin: PIN });
  const page = 'y'.repeat(10_000);
  for (let i = 0; i < 200; i++) socket.send({ t: 'text', s: page });
  const error = await socket.waitFor('error', (m) => m.code === 'text');
  assert.match(error.msg, /Too much text/);
  const typed = await settle(fixtureLog, 'text');
  assert.ok(typed >= 1 && typed <= 3, `${typed} of 200 texts reached hostbridge`);
  assert.equal(socket.messages.filter((m) => m.t === 'error').length, 1, 'told once, not 199 times');
  assert.equal(commandsOf(fixtureLog, 'untype').length, 0);

  socket.ws.close();
  await waitForCommand(fixtureLog, (c) => c.t === 'untype');
  assert.equal(server.clients.list().length, 0);
});

test('removing a device ends its typing at once', async (t) => {
  const { port, fixtureLog } = await startServer(t, { env: { OSTRANE_PIN: PIN } });
  const { socket, credentials } = await connectDevice(t, port, { pin: PIN });
  socket.send({ t: 'text', s: 'z'.repeat(5000) });
  await waitForCommand(fixtureLog, (c) => c.t === 'text');
  assert.equal((await request(port, 'device', { body: { id: credentials.device, do: 'remove' } })).status, 200);
  await waitForCommand(fixtureLog, (c) => c.t === 'untype', 1000);
  assert.equal((await socket.closed).code, 4003);
});

test('a device that stops reading its messages is let go instead of queued for', () => {
  const sent = [];
  const ws = { readyState: 1, terminate: () => {} };
  const channel = { bufferedAmount: 0, send: (text) => sent.push(text) };
  const session = new DeviceSession(ws, { id: 'd', name: 'Phone' }, {}, '127.0.0.1');
  let slow = 0;
  session.onTooSlow = () => { slow += 1; };
  // Kept until the channel opens, then sent on it.
  session.sendText('{"t":"clip"}');
  assert.deepEqual(sent, []);
  session.channelOpened(channel);
  assert.deepEqual(sent, ['{"t":"ready"}', '{"t":"clip"}']);
  channel.bufferedAmount = MESSAGE_BACKLOG - 5;
  session.sendText('{"t":"clip","s":"more"}');
  assert.deepEqual(sent, ['{"t":"ready"}', '{"t":"clip"}']);
  assert.equal(slow, 1);
});

test('an allowance refills at its rate up to its capacity', () => {
  let now = 0;
  const allowance = new Allowance({ capacity: 100, perSecond: 10 }, () => now);
  const cases = [
    // [ms later, amount, taken]
    [0, 100, true], [0, 1, false], [500, 5, true], [0, 1, false], [100_000, 101, false], [0, 100, true],
  ];
  for (const [later, amount, taken] of cases) {
    now += later;
    assert.equal(allowance.take(amount), taken, `${amount} after ${later} ms`);
  }
});

test('a viewer that falls behind skips pictures until the next key frame, and a key frame is asked for', () => {
  const { DeviceHub } = require('../lib/devices/device_hub');
  const sentToBridge = [];
  let now = 10_000;
  const hub = new DeviceHub({
    data: { settings: { sound: true } }, hostbridge: { send: (c) => { sentToBridge.push(c.t); return true; } },
  }, { now: () => now });
  const got = [];
  const session = {
    viewing: true, idle: false, needKey: false, channel: {}, backlog: 0,
    sendFrame: (frame) => got.push(String.fromCharCode(frame[0]) + frame[1]),
  };
  hub.sessions.add(session);
  const picture = (key) => Buffer.from([key ? 1 : 0]);
  hub.relayBinary('V', picture(false));
  session.backlog = 5 * 1024 * 1024; // far behind
  hub.relayBinary('V', picture(false));
  session.backlog = 0; // caught up, but the picture in between is gone
  hub.relayBinary('V', picture(false));
  now += 500;
  hub.relayBinary('V', picture(true));
  hub.relayBinary('V', picture(false));
  assert.deepEqual(got, ['V0', 'V1', 'V0']);
  assert.deepEqual(sentToBridge, ['keyframe']);
});
