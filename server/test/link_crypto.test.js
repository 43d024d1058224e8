// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The key exchange behind linking, against the published test vectors of SPAKE2
// (RFC 9382, appendix B: P-256, SHA-256, HKDF, HMAC), and the signed hellos.
const test = require('node:test');
const assert = require('node:assert/strict');
const { linkCrypto } = require('./support/devices');

const hex = (bytes) => Buffer.from(bytes).toString('hex');
const scalar = (text) => BigInt(`0x${text}`);

// A, B, w, x, y, X (pA), Y (pB), Ke, A's and B's confirmations.
const VECTORS = [
  ['server', 'client', '2ee57912099d31560b3a44b1184b9b4866e904c49d12ac5042c97dca461b1a5f', '43dd0fd7215bdcb482879fca3220c6a968e66d70b1356cac18bb26c84a78d729', 'dcb60106f276b02606d8ef0a328c02e4b629f84f89786af5befb0bc75b6e66be', '04a56fa807caaa53a4d28dbb9853b9815c61a411118a6fe516a8798434751470f9010153ac33d0d5f2047ffdb1a3e42c9b4e6be662766e1eeb4116988ede5f912c', '0406557e482bd03097ad0cbaa5df82115460d951e3451962f1eaf4367a420676d09857ccbc522686c83d1852abfa8ed6e4a1155cf8f1543ceca528afb591a1e0b7', '0e0672dc86f8e45565d338b0540abe69', '58ad4aa88e0b60d5061eb6b5dd93e80d9c4f00d127c65b3b35b1b5281fee38f0', 'd3e2e547f1ae04f2dbdbf0fc4b79f8ecff2dff314b5d32fe9fcef2fb26dc459b'],
  ['', 'client', '0548d8729f730589e579b0475a582c1608138ddf7054b73b5381c7e883e2efae', '403abbe3b1b4b9ba17e3032849759d723939a27a27b9d921c500edde18ed654b', '903023b6598908936ea7c929bd761af6039577a9c3f9581064187c3049d87065', '04a897b769e681c62ac1c2357319a3d363f610839c4477720d24cbe32f5fd85f44fb92ba966578c1b712be6962498834078262caa5b441ecfa9d4a9485720e918a', '04e0f816fd1c35e22065d5556215c097e799390d16661c386e0ecc84593974a61b881a8c82327687d0501862970c64565560cb5671f696048050ca66ca5f8cc7fc', '642f05c473c2cd79909f9a841e2f30a7', '47d29e6666af1b7dd450d571233085d7a9866e4d49d2645e2df975489521232b', '3313c5cefc361d27fb16847a91c2a73b766ffa90a4839122a9b70a2f6bd1d6df'],
  ['server', '', '626e0cdc7b14c9db3e52a0b1b3a768c98e37852d5db30febe0497b14eae8c254', '07adb3db6bc623d3399726bfdbfd3d15a58ea776ab8a308b00392621291f9633', 'b6a4fc8dbb629d4ba51d6f91ed1532cf87adec98f25dd153a75accafafedec16', '04f88fb71c99bfffaea370966b7eb99cd4be0ff1a7d335caac4211c4afd855e2e15a873b298503ad8ba1d9cbb9a392d2ba309b48bfd7879aefd0f2cea6009763b0', '040c269d6be017dccb15182ac6bfcd9e2a14de019dd587eaf4bdfd353f031101e7cca177f8eb362a6e83e7d5e729c0732e1b528879c086f39ba0f31a9661bd34db', '005184ff460da2ce59062c87733c299c', 'bc9f9bbe99f26d0b2260e6456e05a86196a3307ec6663a18bf6ac825736533b2', 'c2370e1bf813b086dff0d834e74425a06e6390f48f5411900276dcccc5a297ec'],
  ['', '', '7bf46c454b4c1b25799527d896508afd5fc62ef4ec59db1efb49113063d70cca', '8cef65df64bb2d0f83540c53632de911b5b24b3eab6cc74a97609fd659e95473', 'd7a66f64074a84652d8d623a92e20c9675c61cb5b4f6a0063e4648a2fdc02d53', '04a65b367a3f613cf9f0654b1b28a1e3a8a40387956c8ba6063e8658563890f46ca1ef6a676598889fc28de2950ab8120b79a5ef1ea4c9f44bc98f585634b46d66', '04589f13218822710d98d8b2123a079041052d9941b9cf88c6617ddb2fcc0494662eea8ba6b64692dc318250030c6af045cb738bc81ba35b043c3dcb46adf6f58d', 'fc6374762ba5cf11f4b2caa08b2cd1b9', 'dfb4db8d48ae5a675963ea5e6c19d98d4ea028d8e898dad96ea19a80ade95dca', 'd0f0609d1613138d354f7e95f19fb556bf52d751947241e8c7118df5ef0ae175'],
];

test('SPAKE2 gives the published shares, keys and confirmations on both sides', async () => {
  const L = await linkCrypto;
  for (const [idA, idB, w, x, y, X, Y, Ke, confirmA, confirmB] of VECTORS) {
    const a = L.spakeStart('A', scalar(w), scalar(x));
    const b = L.spakeStart('B', scalar(w), scalar(y));
    assert.equal(hex(a.share), X);
    assert.equal(hex(b.share), Y);
    for (const keys of [L.spakeFinish(a, b.share, { idA, idB }), L.spakeFinish(b, a.share, { idA, idB })]) {
      assert.deepEqual([hex(keys.Ke), hex(keys.confirmA), hex(keys.confirmB)], [Ke, confirmA, confirmB], `A=${idA} B=${idB}`);
    }
  }
});

test('a wrong PIN, other bound keys or a share that is no point never confirm', async () => {
  const L = await linkCrypto;
  const device = L.newSigningKey().publicKey;
  const computer = L.newSigningKey().publicKey;
  const aad = L.linkAad('pin', device, computer);
  const a = L.spakeStart('A', L.passwordScalar('135790'));
  const run = (secret, theirAad = aad) => {
    const b = L.spakeStart('B', L.passwordScalar(secret));
    return [L.spakeFinish(a, b.share, { aad }), L.spakeFinish(b, a.share, { aad: theirAad })];
  };
  const [mine, theirs] = run('135790');
  assert.ok(L.sameBytes(mine.confirmA, theirs.confirmA) && L.sameBytes(mine.confirmB, theirs.confirmB));
  const [wrongMine, wrongTheirs] = run('135791');
  assert.ok(!L.sameBytes(wrongMine.confirmA, wrongTheirs.confirmA), 'a wrong PIN');
  const [swapMine, swapTheirs] = run('135790', L.linkAad('pin', L.newSigningKey().publicKey, computer));
  assert.ok(!L.sameBytes(swapMine.confirmA, swapTheirs.confirmA), 'a device key swapped on the way');
  assert.equal(L.spakeFinish(a, Uint8Array.from({ length: 65 }, (_, i) => (i ? 1 : 4))), null);
  assert.equal(L.passwordScalar('abcd-efgh'), L.passwordScalar('ABCDEFGH'), 'codes link however they are typed');
});

test('a signed hello answers one pair of nonces, one device and one side', async () => {
  const L = await linkCrypto;
  const key = L.newSigningKey();
  const [n1, n2] = [L.randomBytes(32), L.randomBytes(32)];
  const proof = L.signHello('device', key.secretKey, 'dev1', n1, n2);
  assert.ok(L.checkHello('device', key.publicKey, 'dev1', n1, n2, proof));
  for (const [what, ok] of [
    ['another challenge', L.checkHello('device', key.publicKey, 'dev1', n1, L.randomBytes(32), proof)],
    ['another device', L.checkHello('device', key.publicKey, 'dev2', n1, n2, proof)],
    ['the other side', L.checkHello('computer', key.publicKey, 'dev1', n1, n2, proof)],
    ['another key', L.checkHello('device', L.newSigningKey().publicKey, 'dev1', n1, n2, proof)],
  ]) assert.equal(ok, false, what);
});

test('a peer connection\'s signature holds for its own fields only: fingerprints, nonces, number, device, side', async () => {
  const L = await linkCrypto;
  const device = L.newSigningKey();
  const computer = L.newSigningKey();
  const print = (value) => ({ algorithm: 'sha-256', value });
  const fields = {
    device: 'd1', pc: 7, open: 'o'.repeat(22), offer: 'f'.repeat(22), answer: 'a'.repeat(22),
    deviceNonce: L.randomBytes(32), challenge: L.randomBytes(32), computerPrint: print('AB:CD'), devicePrint: print('01:23'),
  };
  const signed = L.signRtc('device', device.secretKey, fields);
  assert.equal(L.checkRtc('device', device.publicKey, fields, signed), true);
  for (const [what, changed, side = 'device', key = device.publicKey] of [
    ['the computer\'s fingerprint', { computerPrint: print('AB:CE') }],
    ['the device\'s fingerprint', { devicePrint: print('01:24') }],
    ['another algorithm', { devicePrint: { algorithm: 'sha-1', value: '01:23' } }],
    ['no device fingerprint', { devicePrint: null }],
    ['another number', { pc: 8 }],
    ['another rtcOpen nonce', { open: 'p'.repeat(22) }],
    ['another offer nonce', { offer: 'g'.repeat(22) }],
    ['another answer nonce', { answer: 'b'.repeat(22) }],
    ['another hello', { challenge: L.randomBytes(32) }],
    ['another device', { device: 'd2' }],
    ['the other side', {}, 'computer'],
    ['the computer\'s key', {}, 'device', computer.publicKey],
  ]) assert.equal(L.checkRtc(side, key, { ...fields, ...changed }, signed), false, what);

  // The offer: the computer signs without the answer's fields; it needs its own print.
  const offerFields = { ...fields, answer: undefined, devicePrint: null };
  const offer = L.signRtc('computer', computer.secretKey, offerFields);
  assert.equal(L.checkRtc('computer', computer.publicKey, offerFields, offer), true);
  assert.equal(L.checkRtc('computer', computer.publicKey, { ...offerFields, computerPrint: null }, offer), false);
  assert.equal(L.checkRtc('computer', computer.publicKey, offerFields, new Uint8Array(64)), false);
});
