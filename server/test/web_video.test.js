'use strict';
// The web application's reading of "V" payloads: flags, delay, start codes and the
// codec string WebCodecs is configured with.
const test = require('node:test');
const assert = require('node:assert/strict');

const load = () => import('../web/app/video.js');

test('a key frame\'s flags, delay and H.264 profile are read from the payload', async () => {
  const { parseVideoPayload, nalUnits, h264Codec } = await load();
  // SPS (High profile 100, constraints 0, level 4.0), PPS, IDR slice; the PPS after a 3-byte start code.
  const sps = [0x67, 0x64, 0x00, 0x28, 0xac, 0xd9];
  const pps = [0x68, 0xeb, 0xe3];
  const idr = [0x65, 0x88, 0x84, 0x00];
  const payload = Uint8Array.from([1, 200, 0, 0, 0, 1, ...sps, 0, 0, 1, ...pps, 0, 0, 0, 1, ...idr]);
  const frame = parseVideoPayload(payload);
  assert.deepEqual({ key: frame.key, hevc: frame.hevc, delay: frame.delay }, { key: true, hevc: false, delay: 200 });
  assert.deepEqual([...nalUnits(frame.data)].map((u) => [...u]), [sps, pps, idr]);
  assert.equal(h264Codec(frame.data), 'avc1.640028');
});

test('delta frames, H.265 frames and broken payloads', async () => {
  const { parseVideoPayload, h264Codec } = await load();
  const cases = [
    [[0, 3, 0, 0, 0, 1, 0x41, 0x9a], { key: false, hevc: false, delay: 3 }],
    [[5, 255, 0, 0, 0, 1, 0x40, 0x01], { key: true, hevc: true, delay: 255 }],
    [[4, 0], { key: false, hevc: true, delay: 0 }],
  ];
  for (const [bytes, want] of cases) {
    const frame = parseVideoPayload(Uint8Array.from(bytes));
    assert.deepEqual({ key: frame.key, hevc: frame.hevc, delay: frame.delay }, want, String(bytes));
  }
  assert.equal(parseVideoPayload(Uint8Array.from([1])), null, 'shorter than its header');
  assert.equal(h264Codec(Uint8Array.from([0, 0, 0, 1, 0x65, 1, 2])), null, 'no parameter set: no codec');
  assert.equal(h264Codec(Uint8Array.from([0, 0, 0, 1, 0x67, 0x42])), null, 'a cut parameter set');
});
