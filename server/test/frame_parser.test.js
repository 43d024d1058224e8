// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { FrameParser, encodeFrame } = require('../lib/bridge/frame_parser');

function parseAll(chunks) {
  const frames = [];
  const parser = new FrameParser((type, payload) => frames.push([type, payload.toString('latin1')]));
  for (const chunk of chunks) assert.equal(parser.push(chunk), true);
  return { frames, parser };
}

test('frames come out whole however the stream is cut', () => {
  const big = Buffer.alloc(300, 7);
  const stream = Buffer.concat([
    encodeFrame('M', '{"t":"status","ax":true,"screen":false}'),
    encodeFrame('V', Buffer.alloc(0)),
    encodeFrame('J', big),
    encodeFrame('A', 'pcm'),
  ]);
  const expected = [
    ['M', '{"t":"status","ax":true,"screen":false}'],
    ['V', ''],
    ['J', big.toString('latin1')],
    ['A', 'pcm'],
  ];
  // Every single cut, and every size of equal pieces from one byte up.
  for (let cut = 0; cut <= stream.length; cut++) {
    const { frames, parser } = parseAll([stream.subarray(0, cut), stream.subarray(cut)]);
    assert.deepEqual(frames, expected, `cut at ${cut}`);
    assert.equal(parser.partial, false);
  }
  for (const size of [1, 2, 3, 5, 7, 64]) {
    const chunks = [];
    for (let at = 0; at < stream.length; at += size) chunks.push(stream.subarray(at, at + size));
    assert.deepEqual(parseAll(chunks).frames, expected, `pieces of ${size}`);
  }
});

test('a frame header gives the length in four big-endian bytes', () => {
  assert.deepEqual([...encodeFrame('M', Buffer.alloc(300)).subarray(0, 5)], [77, 0, 0, 1, 44]);
  assert.deepEqual([...encodeFrame('V', Buffer.alloc(0))], [86, 0, 0, 0, 0]);
});

test('an unfinished frame waits, and an impossible length stops the parser', () => {
  const { frames, parser } = parseAll([encodeFrame('M', '{"t":"x"}').subarray(0, 8)]);
  assert.deepEqual(frames, []);
  assert.equal(parser.partial, true);

  const broken = new FrameParser(() => assert.fail('no frame from a corrupt stream'));
  assert.equal(broken.push(Buffer.from([77, 0xff, 0xff, 0xff, 0xff, 1, 2])), false);
  assert.match(broken.failed, /4294967295/);
  assert.equal(broken.push(Buffer.from([1])), false);
});
