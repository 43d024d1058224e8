// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Device messages on the data channel: what is larger than every peer takes is split
// into pieces and joined again, and a joiner never holds more than its limit.
const test = require('node:test');
const assert = require('node:assert/strict');
const { channelFrames } = require('./support/devices');

function frame(type, length) {
  const bytes = new Uint8Array(length + 1);
  bytes[0] = type.charCodeAt(0);
  for (let i = 1; i < bytes.length; i++) bytes[i] = i % 251;
  return bytes;
}

test('messages of every size arrive whole, each piece within what a peer takes', async () => {
  const F = await channelFrames;
  const clip = JSON.stringify({ t: 'clip', s: 'é'.repeat(100_000) }); // 200 000 bytes of text
  for (const [what, message, split] of [
    ['a short JSON message', '{"t":"move","dx":1,"dy":2}', false],
    ['a copied text of 200 000 bytes', clip, true],
    ['a small picture', frame('J', 1000), false],
    ['a picture of exactly one piece', frame('J', F.PIECE - 1), false],
    ['a picture of one byte more', frame('J', F.PIECE), true],
    ['a 3 MB picture', frame('J', 3 * 1024 * 1024), true],
  ]) {
    const pieces = F.splitMessage(message);
    assert.equal(pieces.length > 1, split, what);
    for (const piece of pieces) assert.ok((typeof piece === 'string' ? Buffer.byteLength(piece) : piece.length) <= F.PIECE, what);
    const joiner = new F.Joiner(4 * 1024 * 1024);
    const results = pieces.map((p) => joiner.take(p));
    assert.ok(results.slice(0, -1).every((r) => r === null), what);
    const whole = results.at(-1);
    if (typeof message === 'string') assert.equal(whole.text, message, what);
    else {
      assert.equal(whole.type, String.fromCharCode(message[0]), what);
      assert.deepEqual(Buffer.from(whole.payload), Buffer.from(message.subarray(1)), what);
    }
  }
});

test('a joiner refuses a message beyond its limit, skips its rest and takes the next one', async () => {
  const F = await channelFrames;
  const joiner = new F.Joiner(100_000);
  const big = F.splitMessage(frame('J', 300_000));
  const results = big.map((p) => joiner.take(p));
  assert.deepEqual(results.filter(Boolean), [{ error: 'a message beyond the limit' }]);
  assert.equal(joiner.take('{"t":"up"}').text, '{"t":"up"}');
  // A whole message in the middle of a split one is refused, and the joiner starts over.
  const pieces = F.splitMessage(frame('J', 80_000));
  assert.equal(joiner.take(pieces[0]), null);
  assert.ok(joiner.take('{"t":"up"}').error);
  assert.equal(joiner.take(new Uint8Array(0)).error, 'an empty message');
});
