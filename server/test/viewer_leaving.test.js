// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A device that shows the screen over WebRTC, with sound, leaves in every way a device can
// (it closes, it is disconnected, it is removed, it extended the screen), round after round,
// against the real hostbridge: the server outlives every round.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnServer, portOf, request, tempDir, builtHostbridge, NOT_BUILT } = require('./support/helpers');
const { linkDevice, openSocket } = require('./support/devices');

const PIN = '246802';
const ROUNDS = Number(process.env.HALVEK_LEAVING_ROUNDS) || 50;
// One round sets up a channel and a media connection; a loaded two-core machine needs its time
// (the server itself gives a channel 20 seconds).
const ROUND_MS = 30_000;
// Rounds whose connection did not come up, tried again, per way: on a heavily loaded machine
// WebRTC set-ups do time out now and then; the server ending is never allowed.
const RETRIES = Math.ceil(ROUNDS / 2);

function within(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what} within ${ms} ms`)), ms); }),
  ]).finally(() => clearTimeout(timer));
}

async function link(port, device) {
  const linked = await linkDevice(port, { pin: PIN, name: device.name, kind: 'tablet', w: 320, h: 240 }, { from: device.from });
  assert.equal(linked.status, 200, JSON.stringify(linked.json));
  return linked.json;
}

// Connects as a viewer (or an extra screen) with sound and waits until pictures and sound flow.
async function viewer(t, port, credentials, mode) {
  // A small screen at a low rate: what matters is the leaving, and the test shares the machine.
  const socket = await openSocket(t, port, credentials, { mode, w: 320, h: 240, dpr: 1, fps: 10, sound: true });
  try {
    await within(socket.waitFor('ready', () => true, ROUND_MS), ROUND_MS, 'the channel');
    await within(socket.openMedia(), ROUND_MS, 'pictures and sound').catch((err) => {
      const seen = socket.messages.filter((m) => m.t.startsWith('rtc')).map((m) => m.t);
      const { packets, state } = socket.media || {};
      throw new Error(`${err.message} (packets ${JSON.stringify(packets)}, state ${state}, signalling ${seen})`);
    });
  } catch (err) {
    socket.end();
    throw err;
  }
  return socket;
}

async function clientOf(port, device) {
  const state = (await request(port, 'state')).json;
  return state.clients.find((c) => c.device === device);
}

const WAYS = {
  // The tab closes: the socket and both peer connections end at once.
  closes: async (t, port, device) => {
    const socket = await viewer(t, port, device.credentials, 'screen');
    socket.end();
  },
  disconnected: async (t, port, device) => {
    const socket = await viewer(t, port, device.credentials, 'screen');
    const client = await clientOf(port, device.credentials.device);
    assert.equal((await request(port, 'disconnect', { body: { id: client.id } })).status, 200);
    assert.equal((await socket.closed).code, 4000);
    socket.end();
  },
  removed: async (t, port, device) => {
    const socket = await viewer(t, port, device.credentials, 'screen');
    assert.equal((await request(port, 'device', { body: { id: device.credentials.device, do: 'remove' } })).status, 200);
    assert.equal((await socket.closed).code, 4003);
    socket.end();
    device.credentials = await link(port, device);
  },
  extending: async (t, port, device) => {
    const socket = await viewer(t, port, device.credentials, 'extend');
    socket.end();
  },
};

test('a viewer with pictures and sound leaves in every way, many times, and the server outlives each', { timeout: 1_800_000 }, async (t) => {
  const helper = builtHostbridge();
  if (!helper) {
    t.skip(NOT_BUILT);
    return;
  }
  const { child, lines, exited } = spawnServer(t, {
    OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: helper, OSTRANE_PIN: PIN, HOSTBRIDGE_BACKEND: 'sim',
  });
  let ended = null;
  exited.then(([code, signal]) => { ended = { code, signal }; });
  const port = await portOf(lines);

  // The ways run side by side, each with a device of its own, as devices come and go independently.
  // A connection that does not come up in time (a loaded machine, hostbridge restarting for a
  // second extra screen) is tried again as the page would; the server ending is never allowed.
  const retries = {};
  await Promise.all(Object.entries(WAYS).map(async ([way, leave], i) => {
    const device = { name: `Tablet ${way}`, from: `127.0.0.${10 + i}` };
    device.credentials = await link(port, device);
    retries[way] = 0;
    for (let round = 1; round <= ROUNDS; round += 1) {
      try {
        await leave(t, port, device);
      } catch (err) {
        const end = ended ? ` (the server ended: ${JSON.stringify(ended)})` : '';
        const why = `${way}, round ${round}: ${err.message}${end}\n${lines.all.filter((l) => !/^Device (dis)?connected/.test(l)).slice(-30).join('\n')}`;
        if (ended || !/ within \d+ ms|no "ready"/.test(err.message) || retries[way] >= RETRIES) throw new Error(why);
        t.diagnostic(`tried again: ${why.split('\n')[0]}`);
        retries[way] += 1;
        round -= 1;
      }
      assert.equal(ended, null, `${way}, round ${round}: the server ended`);
    }
  }));
  t.diagnostic(`rounds tried again: ${JSON.stringify(retries)}`);
  assert.equal(ended, null);
  assert.equal((await request(port, 'state')).status, 200);
  child.kill('SIGTERM');
  assert.deepEqual(await exited, [0, null]);
});
