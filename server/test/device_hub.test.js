// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The device hub against devices that send what they should not, in the wrong order or
// too much of it: on a virtual clock, with stand-in channels, media connections and hostbridge.
const test = require('node:test');
const assert = require('node:assert/strict');
const { HubRig } = require('./support/hub_rig');
const { CLOSE } = require('../lib/devices/device_hub');
const { fuzzHub } = require('../fuzz/device_hub.fuzz');

async function rig(t, options) {
  const r = await HubRig.make(options);
  t.after(() => r.end());
  return r;
}

const OPEN = 'p'.repeat(22);

test('an answer before the offer, a second answer and signalling for unknown peers are refused; the server goes on', async (t) => {
  const r = await rig(t);
  const device = r.link();
  const cases = [
    // The media offer is not out yet when the answer for it comes.
    ['an answer before the offer', (ws) => {
      r.keyFrame();
      const next = r.hub.nextPc;
      ws.deliver(JSON.stringify({ t: 'rtcOpen', nonce: OPEN, kind: 'media' }));
      ws.deliver(r.answerText(ws, { pc: next, nonce: 'm'.repeat(22), sdp: 'a=fingerprint:sha-256 AA:BB\r\n' }, OPEN));
    }],
    ['a second answer', (ws) => {
      ws.deliver(JSON.stringify({ t: 'rtcOpen', nonce: OPEN, kind: 'media' }));
      r.advance(1);
      const offer = ws.of('rtcOffer').find((m) => !m.kind);
      ws.deliver(r.answerText(ws, offer, OPEN));
      ws.deliver(r.answerText(ws, offer, OPEN));
    }],
    ['a second answer', (ws) => {
      // The channel's, answered already when it opened.
      const offer = ws.of('rtcOffer').find((m) => m.kind === 'control');
      ws.deliver(r.answerText(ws, offer, 'o'.repeat(22)));
    }],
    ['an answer for another peer connection', (ws) => {
      ws.deliver(r.answerText(ws, { pc: 999, nonce: 'm'.repeat(22), sdp: 'a=fingerprint:sha-256 AA:BB\r\n' }, OPEN));
    }],
    ['nothing', (ws) => {
      ws.deliver(JSON.stringify({ t: 'rtcCandidate', pc: 12345, c: 'candidate:1 1 UDP 1 10.0.0.9 9 typ host' }));
      ws.deliver(JSON.stringify({ t: 'rtcClose', pc: 777 }));
    }],
  ];
  for (const [why, send] of cases) {
    const ws = r.connect(device);
    const before = r.lines.length;
    send(ws);
    r.advance(10);
    const said = r.lines.slice(before).join('\n');
    if (why === 'nothing') assert.doesNotMatch(said, /Dropped|Closed/, why);
    else assert.match(said, new RegExp(`Dropped a message from connection \\d+: ${why}`), why);
    assert.doesNotMatch(said, /after an error/, why);
    assert.equal(ws.readyState, 1, `${why}: the device stays connected`);
    ws.close(1000, '');
    r.advance(1);
  }
});

test('a fault in handling one device\'s message closes that device with a reason and a line, and the others stay', async (t) => {
  const r = await rig(t);
  const broken = r.connect(r.link('Phone'));
  const other = r.connect(r.link('Tablet'), '10.0.0.2');
  r.hostbridge.fail = 'click';
  r.onChannel(broken, { t: 'click', b: 'left' });
  assert.deepEqual(broken.closedWith, { code: CLOSE.fault[0], reason: CLOSE.fault[1] });
  assert.match(r.lines.join('\n'), /Closed connection \d+ after an error in handling its message \(Error at [\w.]+\.js:\d+\)/);
  r.hostbridge.fail = null;
  r.onChannel(other, { t: 'click', b: 'left' });
  assert.deepEqual(r.hostbridge.sent.filter((c) => c.t === 'click'), [{ t: 'click', b: 'left' }]);
  assert.equal(other.readyState, 1);
});

test('a flood of rtcOpen builds a few peer connections, and media is rebuilt at most once in ten seconds', async (t) => {
  const r = await rig(t);
  const ws = r.connect(r.link(), '10.0.0.1', { mode: 'screen', w: 800, h: 600 });
  r.keyFrame();
  for (let i = 0; i < 3000; i++) ws.deliver(JSON.stringify({ t: 'rtcOpen', nonce: `n${String(i).padStart(21, '0')}`, kind: 'media' }));
  r.advance(10);
  // The channel took one of four places; two media builds, one waiting, the rest dropped.
  assert.equal(r.peers.length, 2);
  assert.equal(r.peers.filter((p) => !p.closed).length, 1);
  r.advance(10_000);
  assert.equal(r.peers.length, 3, 'the waiting one, once the window allowed');
  // Ten seconds on, a device may ask again; a third build in the window waits for it, and the latest ask wins.
  r.advance(10_000);
  const built = r.peers.length;
  for (const n of ['x', 'y', 'z']) ws.deliver(JSON.stringify({ t: 'rtcOpen', nonce: n.repeat(22), kind: 'media' }));
  r.advance(100);
  assert.equal(r.peers.length, built + 2);
  r.advance(10_000);
  assert.equal(r.peers.length, built + 3);
  assert.equal(r.peers.at(-1).deviceNonce, 'z'.repeat(22));
});

test('a burst of mode changes restarts the stream a few times a second, ending with the latest mode', async (t) => {
  const r = await rig(t);
  const ws = r.connect(r.link(), '10.0.0.1', { mode: 'screen', w: 800, h: 600 });
  const before = r.hostbridge.sent.filter((c) => c.t === 'stream').length;
  for (let i = 0; i < 50_000; i++) {
    r.onChannel(ws, { t: 'mode', mode: i % 2 ? 'screen' : 'trackpad', w: 800 + (i % 7), h: 600 });
    if (i % 100 === 0) r.advance(1); // 50 000 changes in half a second
  }
  r.advance(1000);
  const streams = r.hostbridge.sent.filter((c) => c.t === 'stream').slice(before);
  assert.ok(streams.length <= 4 * 2, `${streams.length} stream restarts`);
  // The last change was to "screen" at 800 + 49 999 % 7 wide.
  assert.deepEqual([streams.at(-1).on, streams.at(-1).w], [true, 800 + (49_999 % 7)]);
});

test('unproved sockets are capped per address and cut at the hello\'s deadline; the first message must be hello-sized', async (t) => {
  const r = await rig(t);
  const sockets = Array.from({ length: 10 }, () => r.open('10.0.0.7'));
  assert.deepEqual(sockets.map((ws) => ws.readyState), [...Array(8).fill(1), 3, 3]);
  assert.equal(sockets[9].closedWith.code, CLOSE.busy[0]);
  // Another address is not held up by that one.
  assert.equal(r.open('10.0.0.8').readyState, 1);
  r.advance(10_000);
  assert.ok(sockets.every((ws) => ws.readyState === 3), 'all cut at the deadline');
  assert.equal(r.open('10.0.0.7').readyState, 1, 'room again');

  const device = r.link();
  const big = r.open('10.0.0.9');
  const hello = JSON.parse(r.helloText(device, big));
  big.deliver(JSON.stringify({ ...hello, pad: 'x'.repeat(5000) }));
  assert.equal(big.closedWith.code, CLOSE.protocol[0]);
  assert.equal(r.hub.sessions.size, 0);
});

test('a message over the allowance is dropped whole and the device is told; the next message always arrives', async (t) => {
  const r = await rig(t);
  const ws = r.connect(r.link());
  // Bursts of 100 KB texts (two pieces each) that run past the allowance at every offset.
  for (let burst = 22; burst <= 28; burst++) {
    r.hostbridge.sent.length = 0;
    for (let i = 0; i < burst; i++) r.onChannel(ws, { t: 'clip', s: String(i % 10).repeat(100_000) });
    r.advance(3000);
    r.onChannel(ws, { t: 'key', k: 'a' });
    r.onChannel(ws, { t: 'up', b: 'left' });
    const sent = r.hostbridge.sent;
    assert.deepEqual(sent.slice(-2), [{ t: 'key', k: 'a' }, { t: 'up', b: 'left' }], `burst of ${burst}`);
    // What got through arrived whole.
    for (const clip of sent.filter((c) => c.t === 'clip')) assert.equal(clip.s.length, 100_000);
    assert.ok(sent.filter((c) => c.t === 'clip').length < burst, `burst of ${burst} went past the allowance`);
    r.advance(10_000);
  }
  assert.equal(ws.readyState, 1);
  assert.equal(r.fromChannel(ws).filter((m) => m.t === 'error' && m.code === 'dropped').length >= 1, true);
});

test('random sequences of socket frames and channel messages from linked and unlinked devices never bring the hub down', async () => {
  const result = await fuzzHub({ runs: 200, seconds: 600, seed: 27_000 });
  assert.equal(result.fault, '', `seed ${result.seed}:\n${(result.log || []).join('\n')}`);
  assert.equal(result.runs, 200);
});
