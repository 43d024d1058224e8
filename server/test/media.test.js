// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The WebRTC media relay's parts: reading hostbridge's H.264 and the browser's RTCP,
// asking for key frames, pacing Opus, the bitrate rule, and the relay that joins them
// (with stand-in peers and hostbridge, on a virtual clock); then one real peer
// connection's offer.
const test = require('node:test');
const assert = require('node:assert/strict');
const { EventEmitter } = require('node:events');
const { readVideoPayload, nalUnits, findSps, profileLevelId, coveredBy } = require('../lib/media/h264');
const { readRtcp, roundTripMs, ntpMiddle } = require('../lib/media/rtcp');
const { fingerprintOf, mediaSections } = require('../lib/media/sdp');
const { KeyframeGate } = require('../lib/media/keyframe_gate');
const { OpusPacer, opusSamples } = require('../lib/media/opus_pacer');
const { RateRule } = require('../lib/media/rate_rule');
const { MediaRelay, DEFAULT_PROFILE } = require('../lib/media/relay');
const { readDeviceMessage } = require('../lib/devices/device_messages');
const { virtualTime } = require('./support/virtual_time');

const START = Buffer.from([0, 0, 0, 1]);
// Parameter sets and a picture as hostbridge sends them: High profile, level 4.2.
const SPS = Buffer.from([0x67, 0x64, 0x00, 0x2a, 0xac, 0xd9, 0x40, 0x78]);
const PPS = Buffer.from([0x68, 0xeb, 0xe3, 0xcb]);
const IDR = Buffer.from([0x65, 0x88, 0x84, 0x00, 0x33]);
const SLICE = Buffer.from([0x41, 0x9a, 0x02, 0x11]);
const keyPayload = (sps = SPS) => Buffer.concat([Buffer.from([1, 3]), START, sps, START, PPS, START, IDR]);
const deltaPayload = () => Buffer.concat([Buffer.from([0, 2]), START, SLICE]);

test('H.264 payloads: NAL units, the SPS and the profile-level-id it declares', () => {
  const v = readVideoPayload(keyPayload());
  assert.deepEqual([v.key, v.hevc, v.delay], [true, false, 3]);
  assert.deepEqual([...nalUnits(v.data)].map((n) => n[0]), [0x67, 0x68, 0x65]);
  // Three-byte start codes too.
  assert.deepEqual([...nalUnits(Buffer.from([0, 0, 1, 0x67, 9, 0, 0, 1, 0x68, 8]))].map((n) => [...n]), [[0x67, 9], [0x68, 8]]);
  assert.equal(profileLevelId(findSps(v.data)), '64002a');
  assert.equal(findSps(readVideoPayload(deltaPayload()).data), null);
  assert.equal(readVideoPayload(Buffer.from([1, 0])), null);
  assert.equal(readVideoPayload(Buffer.from([5, 0, 0, 0, 0, 1, 0x40])).hevc, true);
  for (const [sent, offered, covered] of [
    ['64002a', '64002a', true], ['640028', '64002a', true], ['640032', '64002a', false],
    ['42e01f', '64002a', false], ['64002a', null, false],
  ]) assert.equal(coveredBy(sent, offered), covered, `${sent} under ${offered}`);
});

// RTCP packets as a browser sends them.
function rtcp(pt, count, body) {
  const head = Buffer.alloc(4);
  head[0] = 0x80 | count;
  head[1] = pt;
  head.writeUInt16BE((4 + body.length) / 4 - 1, 2);
  return Buffer.concat([head, body]);
}
function receiverReport(sender, ssrc, { fraction = 0, lost = 0, jitter = 0, lsr = 0, dlsr = 0 } = {}) {
  const b = Buffer.alloc(28);
  b.writeUInt32BE(sender, 0);
  b.writeUInt32BE(ssrc, 4);
  b[8] = Math.round(fraction * 256);
  b.writeUIntBE(lost & 0xffffff, 9, 3);
  b.writeUInt32BE(1000, 12);
  b.writeUInt32BE(jitter, 16);
  b.writeUInt32BE(lsr >>> 0, 20);
  b.writeUInt32BE(dlsr >>> 0, 24);
  return rtcp(201, 1, b);
}
function feedback(pt, fmt, sender, media, fci = Buffer.alloc(0)) {
  const b = Buffer.alloc(8);
  b.writeUInt32BE(sender, 0);
  b.writeUInt32BE(media, 4);
  return rtcp(pt, fmt, Buffer.concat([b, fci]));
}

test('RTCP from the browser: reports, NACKs, PLI, FIR and REMB in one compound packet', () => {
  const fir = Buffer.alloc(8);
  fir.writeUInt32BE(77, 0);
  const remb = Buffer.from([0x52, 0x45, 0x4d, 0x42, 1, (3 << 2) | 1, 0x00, 0x10, 0, 0, 0, 77]);
  const compound = Buffer.concat([
    receiverReport(1, 77, { fraction: 0.25, lost: -2, jitter: 900 }),
    feedback(205, 1, 1, 77, Buffer.from([0x00, 0x10, 0b00000000, 0b00000101])),
    feedback(206, 1, 1, 77),
    feedback(206, 4, 1, 0, fir),
    feedback(206, 15, 1, 0, remb),
  ]);
  const items = readRtcp(compound);
  assert.deepEqual(items.map((i) => i.type), ['rr', 'nack', 'pli', 'fir', 'remb']);
  assert.equal(items[0].blocks[0].ssrc, 77);
  assert.equal(items[0].blocks[0].fractionLost, 0.25);
  assert.equal(items[0].blocks[0].lost, -2);
  assert.equal(items[0].blocks[0].jitter, 900);
  assert.deepEqual(items[1].lost, [16, 17, 19]);
  assert.equal(items[3].media, 77);
  assert.equal(items[4].bitrate, (1 * 65536 + 16) * 8);
  // A truncated or foreign packet ends the reading instead of throwing.
  assert.deepEqual(readRtcp(compound.subarray(0, 10)), []);
  assert.deepEqual(readRtcp(Buffer.from([0x16, 0xfe, 0xff, 0])), []);
  // Round trip from LSR and DLSR: sent 1 s ago, held 0.25 s by the receiver.
  const now = 1_700_000_000_000;
  const block = { lsr: ntpMiddle(now - 1000), dlsr: 0.25 * 65536 };
  assert.ok(Math.abs(roundTripMs(block, now) - 750) < 1);
  assert.equal(roundTripMs({ lsr: 0, dlsr: 0 }, now), null);
});

test('SDP: the fingerprint is read in one place, media sections and directions', () => {
  const sdp = 'v=0\r\na=fingerprint:SHA-256 ab:CD:01\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\na=mid:0\r\na=recvonly\r\nm=audio 0 UDP/TLS/RTP/SAVPF 111\r\na=mid:1\r\n';
  assert.deepEqual(fingerprintOf(sdp), { algorithm: 'sha-256', value: 'AB:CD:01' });
  assert.equal(fingerprintOf('v=0\r\n'), null);
  // The same print twice is one; a second, different one could let another certificate in.
  assert.deepEqual(fingerprintOf(`${sdp}a=fingerprint:sha-256 AB:CD:01\r\n`), { algorithm: 'sha-256', value: 'AB:CD:01' });
  assert.equal(fingerprintOf(`${sdp}a=fingerprint:sha-256 AB:CD:02\r\n`), null);
  assert.deepEqual(mediaSections(sdp).map((m) => [m.kind, m.mid, m.direction, m.rejected]), [['video', '0', 'recvonly', false], ['audio', '1', 'sendrecv', true]]);
});

test('key frame requests: one at once, those within the interval folded into one after it', () => {
  const time = virtualTime();
  let sent = 0;
  const gate = new KeyframeGate(() => { sent += 1; }, { intervalMs: 500, now: time.now, timers: time.timers });
  gate.request();
  assert.equal(sent, 1);
  for (let i = 0; i < 5; i++) {
    time.advance(50);
    gate.request();
  }
  assert.equal(sent, 1);
  time.advance(250);
  assert.equal(sent, 2, 'the folded request goes out when the interval has passed');
  gate.request();
  gate.satisfied(); // a key frame came anyway
  time.advance(1000);
  assert.equal(sent, 2);
  gate.request();
  assert.equal(sent, 3);
});

test('Opus packets leave one duration apart however they arrive', () => {
  // TOC bytes: CELT 10 ms (mono, stereo), CELT 20 ms, SILK 60 ms, two 10 ms frames (code 1), three 20 ms frames (code 3).
  for (const [packet, samples] of [[[0xf0], 480], [[0xf4], 480], [[0xf8], 960], [[0x18], 2880], [[0xf1], 960], [[0xfb, 3], 2880], [[0xfb], 0], [[], 0]]) {
    assert.equal(opusSamples(Buffer.from(packet)), samples, JSON.stringify(packet));
  }
  const time = virtualTime(0);
  const out = [];
  const pacer = new OpusPacer((p, ts) => out.push([time.now(), p[1], ts]), { now: time.now, timers: time.timers, maxQueueMs: 60 });
  const packet = (n) => Buffer.from([0xf4, n]); // 10 ms each
  for (let n = 0; n < 4; n++) pacer.push(packet(n)); // a burst of 40 ms
  time.advance(35);
  assert.deepEqual(out, [[0, 0, 0], [10, 1, 480], [20, 2, 960], [30, 3, 1440]]);
  // A pause (silence is not sent): the clock starts again, the time stamps jump by the pause.
  time.advance(965);
  pacer.push(packet(4));
  assert.deepEqual(out.at(-1), [1000, 4, 1920 + 960 * 48]);
  // A burst longer than the allowed lead loses its oldest packets.
  out.length = 0;
  for (let n = 10; n < 20; n++) pacer.push(packet(n));
  time.advance(200);
  assert.equal(out.length, 6);
  assert.deepEqual(out.map((o) => o[1]), [14, 15, 16, 17, 18, 19]);
  assert.equal(pacer.dropped, 4);
  pacer.stop();
});

test('the bitrate rule: cuts on heavy loss or a growing round trip, holds on some loss, climbs back', () => {
  const time = virtualTime(0);
  const rule = new RateRule({ nominal: 10_000_000, now: time.now });
  const step = (report) => {
    time.advance(1000);
    return rule.report({ jitterMs: 2, rttMs: 20, ...report });
  };
  assert.equal(step({ fractionLost: 0 }), 10_000_000, 'never above the stream\'s own rate');
  assert.equal(step({ fractionLost: 0.2 }), 9_000_000);
  assert.equal(step({ fractionLost: 0.05 }), 9_000_000, 'some loss holds the rate');
  assert.equal(step({ fractionLost: 0, rttMs: 200 }), 7_650_000, 'a round trip growing past the least seen');
  time.advance(-500); // a second report within the same second cannot cut again
  assert.equal(rule.report({ fractionLost: 0.5, rttMs: 20 }), 7_650_000);
  assert.equal(step({ fractionLost: 0 }), 8_032_500);
  for (let i = 0; i < 10; i++) step({ fractionLost: 0 });
  assert.equal(rule.allowed, 10_000_000);
  for (let i = 0; i < 40; i++) step({ fractionLost: 0.9 });
  assert.equal(rule.allowed, 500_000, 'the floor hostbridge takes');
  rule.setNominal(6_000_000);
  assert.equal(rule.allowed, 6_000_000, 'a new stream starts from its own rate');
});

// ---------- the relay ----------

function fakeHostbridge() {
  const hb = new EventEmitter();
  hb.sent = [];
  hb.send = (command) => { hb.sent.push(command); return true; };
  return hb;
}

function fakePeers() {
  const made = [];
  const make = (options) => {
    const peer = {
      ...options,
      state: 'new',
      videoSsrc: 1000 + options.id,
      frames: [],
      sounds: [],
      closed: false,
      answers: [],
      needKey: true,
      sendVideo(data, key) {
        if (this.state !== 'connected' || (this.needKey && !key)) return false;
        this.needKey = false;
        this.frames.push(key ? 'key' : 'delta');
        return true;
      },
      sendAudio(packet, ts) { this.sounds.push(ts); },
      answer(sdp) {
        if (!sdp.includes('fingerprint')) throw new Error('no fingerprint');
        this.answers.push(sdp);
      },
      addCandidate() {},
      close() { this.closed = true; },
      connect() {
        this.state = 'connected';
        options.events.state('connected');
        options.events.open('video');
      },
    };
    made.push(peer);
    // The offer goes out as soon as the candidates are there.
    options.events.signal({ t: 'rtcOffer', pc: options.id, sdp: `profile-level-id=${options.profileLevelId}`, nonce: 'n'.repeat(22) });
    return peer;
  };
  return { made, make };
}

function fakeSession(id, fields = {}) {
  return { id, viewing: true, idle: false, sound: false, sent: [], sendSignal(m) { this.sent.push(m); }, ...fields };
}

function relayRig() {
  const time = virtualTime();
  const hb = fakeHostbridge();
  const peers = fakePeers();
  let changes = 0;
  const relay = new MediaRelay({
    hostbridge: hb, makePeer: peers.make, changed: () => { changes += 1; }, now: time.now, monotonic: time.now, timers: time.timers,
  });
  relay.attach();
  return { time, hb, peers, relay, changes: () => changes };
}

test('the relay offers with the stream\'s own profile, fans pictures out from a key frame and asks for key frames sparingly', () => {
  const { time, hb, peers, relay } = relayRig();
  const phone = fakeSession(1);
  const tablet = fakeSession(2);
  relay.fromDevice(phone, { t: 'rtcOpen', nonce: 'a'.repeat(22) });
  // No SPS seen yet: a key frame is asked for and the offer waits for it.
  assert.deepEqual(hb.sent, [{ t: 'keyframe' }]);
  assert.equal(peers.made.length, 0);
  assert.equal(relay.carriesVideo(phone), true, 'no pictures over the WebSocket meanwhile');
  hb.emit('frame', 'V', keyPayload());
  assert.equal(peers.made.length, 1);
  assert.equal(peers.made[0].profileLevelId, '64002a');
  assert.deepEqual(phone.sent.map((m) => [m.t, m.pc]), [['rtcOffer', 1]]);
  assert.equal(peers.made[0].deviceNonce, 'a'.repeat(22));

  // Pictures before the track opened are not stored up; the opening asks for a key frame.
  time.advance(600);
  peers.made[0].connect();
  assert.deepEqual(hb.sent.filter((c) => c.t === 'keyframe').length, 2);
  hb.emit('frame', 'V', deltaPayload());
  hb.emit('frame', 'V', keyPayload());
  hb.emit('frame', 'V', deltaPayload());
  assert.deepEqual(peers.made[0].frames, ['key', 'delta']);

  // A second device gets its offer at once; picture-loss reports fold into one request per interval.
  relay.fromDevice(tablet, { t: 'rtcOpen', nonce: 'b'.repeat(22) });
  assert.equal(peers.made.length, 2);
  time.advance(600);
  peers.made[1].connect();
  const asked = hb.sent.filter((c) => c.t === 'keyframe').length;
  const pli = feedback(206, 1, 9, peers.made[1].videoSsrc);
  for (let i = 0; i < 5; i++) peers.made[1].events.rtcp(readRtcp(pli));
  assert.equal(hb.sent.filter((c) => c.t === 'keyframe').length, asked, 'within the interval of the opening\'s request');
  time.advance(500);
  assert.equal(hb.sent.filter((c) => c.t === 'keyframe').length, asked + 1);
  assert.equal(relay.counts.pli, 5);

  // An answer for another connection number, or without a fingerprint, is refused.
  assert.match(relay.fromDevice(tablet, { t: 'rtcAnswer', pc: 1, sdp: 'x', nonce: 'c'.repeat(22) }), /another peer connection/);
  assert.match(relay.fromDevice(tablet, { t: 'rtcAnswer', pc: 2, sdp: 'no', nonce: 'c'.repeat(22) }), /answer the peer connection refused/);
  assert.equal(relay.carriesVideo(tablet), false, 'a refused answer leaves the device to the WebSocket');

  // A stream beyond what an offer declared (a higher level) is offered again on a new connection.
  hb.emit('frame', 'V', keyPayload(Buffer.from([0x67, 0x64, 0x00, 0x33, 0xac])));
  assert.equal(peers.made[0].closed, true);
  assert.equal(peers.made.at(-1).profileLevelId, '640033');
  assert.deepEqual(phone.sent.map((m) => m.pc), [1, 3]);

  relay.fromDevice(phone, { t: 'rtcClose', pc: 3 });
  assert.equal(relay.carriesVideo(phone), false);
  assert.equal(peers.made.at(-1).closed, true);
  relay.close();
});

test('a browser that decodes less than High gets an offer only once the stream has become what it takes', () => {
  const { hb, peers, relay } = relayRig();
  const high = fakeSession(1);
  const main = fakeSession(2);
  relay.fromDevice(high, { t: 'rtcOpen', nonce: 'a'.repeat(22), profile: 'high' });
  hb.emit('frame', 'V', keyPayload());
  assert.equal(peers.made.at(-1).profileLevelId, '64002a');
  assert.equal(relay.profileFor(), 'high');

  // A device that takes Main makes the stream Main for everyone: no offer of High for it meanwhile.
  relay.fromDevice(main, { t: 'rtcOpen', nonce: 'b'.repeat(22), profile: 'main' });
  assert.equal(relay.profileFor(), 'main');
  assert.equal(peers.made.length, 1, 'the High stream is not offered to it');
  hb.emit('frame', 'V', keyPayload(Buffer.from([0x67, 0x4d, 0x00, 0x2a, 0xac])));
  assert.deepEqual(peers.made.slice(1).map((p) => p.profileLevelId), ['4d002a', '4d002a']);
  assert.equal(peers.made[0].closed, true, 'the High device is offered the Main stream anew');
  assert.deepEqual(main.sent.map((m) => m.t), ['rtcOffer']);

  relay.fromDevice(main, { t: 'rtcClose', pc: 0 });
  assert.equal(relay.profileFor(), 'high', 'with it gone the stream may be High again');
  relay.close();
});

test('the relay signs its offers with the session\'s keys and closes a connection whose answer does not check', () => {
  const { hb, peers, relay } = relayRig();
  const checked = [];
  const phone = fakeSession(1, {
    auth: {
      signOffer: (offer, open) => ({ ...offer, proof: `signed for ${open}` }),
      checkAnswer: (answer, offer, open) => { checked.push([answer.nonce, offer.proof, open]); return answer.proof === 'good'; },
    },
  });
  relay.fromDevice(phone, { t: 'rtcOpen', nonce: 'a'.repeat(22) });
  hb.emit('frame', 'V', keyPayload());
  assert.equal(phone.sent[0].proof, `signed for ${'a'.repeat(22)}`);
  assert.equal(relay.fromDevice(phone, { t: 'rtcAnswer', pc: 1, sdp: 'fingerprint', nonce: 'b'.repeat(22), proof: 'bad' }),
    'an answer whose signature does not check');
  assert.deepEqual(checked, [['b'.repeat(22), `signed for ${'a'.repeat(22)}`, 'a'.repeat(22)]]);
  assert.deepEqual(phone.sent.at(-1), { t: 'rtcClose', pc: 1, why: 'signature' });
  assert.equal(peers.made[0].closed, true);
  assert.deepEqual(peers.made[0].answers, [], 'the answer never reached the peer connection');
  assert.equal(relay.carriesVideo(phone), false);
  relay.close();
});

test('the relay offers the default profile when no picture comes, and sends sound to the devices that want it', () => {
  const { time, hb, peers, relay, changes } = relayRig();
  const listener = fakeSession(1, { sound: true });
  const quiet = fakeSession(2, { sound: false });
  relay.fromDevice(listener, { t: 'rtcOpen', nonce: 'a'.repeat(22) });
  relay.fromDevice(quiet, { t: 'rtcOpen', nonce: 'b'.repeat(22) });
  time.advance(3000);
  assert.deepEqual(peers.made.map((p) => p.profileLevelId), [DEFAULT_PROFILE, DEFAULT_PROFILE]);
  assert.equal(relay.wantsOpus(), true);
  assert.ok(changes() >= 2, 'the hub hears that Opus is wanted');
  for (const p of peers.made) p.connect();
  hb.emit('frame', 'O', Buffer.from([0xf4, 1]));
  hb.emit('frame', 'O', Buffer.from([0xf4, 2]));
  time.advance(20);
  assert.deepEqual(peers.made[0].sounds, [0, 480]);
  assert.deepEqual(peers.made[1].sounds, []);
  relay.leave(listener);
  assert.equal(relay.wantsOpus(), false);
  relay.close();
});

test('the relay lowers the stream\'s bitrate for a lossy device and restores it when that device leaves', () => {
  const { time, hb, peers, relay } = relayRig();
  hb.emit('message', { t: 'screen', bps: 8_000_000 });
  const good = fakeSession(1);
  const bad = fakeSession(2);
  hb.emit('frame', 'V', keyPayload());
  relay.fromDevice(good, { t: 'rtcOpen', nonce: 'a'.repeat(22) });
  relay.fromDevice(bad, { t: 'rtcOpen', nonce: 'b'.repeat(22) });
  for (const p of peers.made) p.connect();
  time.advance(1000);
  peers.made[0].events.rtcp(readRtcp(receiverReport(9, peers.made[0].videoSsrc, { fraction: 0 })));
  peers.made[1].events.rtcp(readRtcp(receiverReport(9, peers.made[1].videoSsrc, { fraction: 0.25 })));
  assert.deepEqual(hb.sent.filter((c) => c.t === 'bitrate'), [{ t: 'bitrate', bps: 7_000_000 }]);
  // Reports about another stream (the sound) change nothing.
  peers.made[0].events.rtcp(readRtcp(receiverReport(9, 12345, { fraction: 0.9 })));
  assert.equal(hb.sent.filter((c) => c.t === 'bitrate').length, 1);
  relay.leave(bad);
  assert.deepEqual(hb.sent.filter((c) => c.t === 'bitrate').at(-1), { t: 'bitrate', bps: 8_000_000 });
  assert.equal(relay.describe().bitrate, 8_000_000);
  relay.close();
});

test('device messages for WebRTC are checked like every other', () => {
  const nonce = 'AbC-_0123456789xyzXYZ';
  const proof = 'p'.repeat(86);
  for (const [message, ok] of [
    [{ t: 'rtcOpen', nonce }, true],
    [{ t: 'rtcOpen', nonce: 'short' }, false],
    [{ t: 'rtcOpen', nonce: 'x'.repeat(20) + '/' }, false],
    [{ t: 'rtcOpen', nonce, kind: 'control' }, true],
    [{ t: 'rtcOpen', nonce, kind: 'other' }, false],
    [{ t: 'rtcAnswer', pc: 1, sdp: 'v=0', nonce, proof }, true],
    [{ t: 'rtcAnswer', pc: 0, sdp: 'v=0', nonce, proof }, false],
    [{ t: 'rtcAnswer', pc: 1, sdp: 'x'.repeat(70000), nonce, proof }, false],
    [{ t: 'rtcAnswer', pc: 1, sdp: 'v=0', proof }, false],
    [{ t: 'rtcAnswer', pc: 1, sdp: 'v=0', nonce }, false],
    [{ t: 'rtcCandidate', pc: 1, c: 'candidate:1 1 udp 1 10.0.0.2 5000 typ host', mid: '0' }, true],
    [{ t: 'rtcCandidate', pc: 1, c: 'x', extra: 1 }, false],
    [{ t: 'rtcClose', pc: 0 }, true],
    [{ t: 'shows', w: 1170, h: 731 }, true],
    [{ t: 'shows', w: -1 }, false],
  ]) {
    const read = readDeviceMessage(JSON.stringify(message));
    assert.equal(!read.error, ok, `${JSON.stringify(message)}: ${read.error}`);
    if (ok) assert.equal(read.own, true);
  }
});

test('a real peer connection offers send-only H.264 of the given profile with zero playout delay, and Opus', async (t) => {
  const { DevicePeer } = require('../lib/media/peer');
  const offer = await new Promise((resolve, reject) => {
    const peer = new DevicePeer({
      id: 7,
      deviceNonce: 'd'.repeat(22),
      profileLevelId: '64002a',
      events: { signal: resolve, state: () => {}, open: () => {}, rtcp: () => {} },
    });
    t.after(() => peer.close());
    setTimeout(() => reject(new Error('no offer')), 5000).unref();
  });
  assert.equal(offer.t, 'rtcOffer');
  assert.equal(offer.pc, 7);
  assert.match(offer.nonce, /^[A-Za-z0-9_-]{22}$/);
  const sdp = offer.sdp;
  assert.deepEqual(mediaSections(sdp).map((m) => [m.kind, m.direction]), [['video', 'sendonly'], ['audio', 'sendonly']]);
  assert.match(sdp, /a=rtpmap:96 H264\/90000/);
  assert.match(sdp, /a=fmtp:96 profile-level-id=64002a;packetization-mode=1;level-asymmetry-allowed=1/);
  assert.match(sdp, /a=rtcp-fb:96 nack\r\n/);
  assert.match(sdp, /a=rtcp-fb:96 nack pli/);
  assert.match(sdp, /a=extmap:1 http:\/\/www\.webrtc\.org\/experiments\/rtp-hdrext\/playout-delay/);
  assert.match(sdp, /a=rtpmap:111 opus\/48000\/2/);
  assert.match(sdp, /a=candidate:/, 'the candidates come in the offer');
  assert.equal(fingerprintOf(sdp).algorithm, 'sha-256');
});

test('the stream is no wider than the device shows the picture, and small changes keep it', () => {
  const { DeviceSession } = require('../lib/devices/device_session');
  // A portrait phone: 390 × 844 points at 3 pixels a point; its longer side is 2532 pixels.
  const phone = new DeviceSession({}, { id: 'p', name: 'Phone' }, { mode: 'screen', w: 844, h: 390, dpr: 3 }, '');
  assert.equal(phone.streamCommand(0).w, 2532);
  assert.equal(phone.setShown({ w: 1170, h: 731 }), true);
  assert.equal(phone.streamCommand(0).w, 1184, 'rounded up to 32 pixels');
  assert.equal(phone.setShown({ w: 1200 }), false, 'a change of a few percent keeps the stream');
  assert.equal(phone.setShown({ w: 3510 }), true, 'zoomed in three times');
  assert.equal(phone.streamCommand(0).w, 2532, 'never wider than the screen');
  assert.equal(phone.setShown({ w: 10 }), true);
  assert.equal(phone.streamCommand(0).w, 320);
  const trackpad = new DeviceSession({}, { id: 't', name: 'Pad' }, { mode: 'trackpad', w: 844, h: 390, dpr: 3 }, '');
  assert.equal(trackpad.setShown({ w: 1170 }), false, 'a device not viewing changes no stream');
});

test('a device\'s quality choice caps the stream\'s bitrate while it is connected', () => {
  const { hb, peers, relay } = relayRig();
  const saver = fakeSession(1, { maxBps: 1_500_000 });
  hb.emit('frame', 'V', keyPayload());
  relay.fromDevice(saver, { t: 'rtcOpen', nonce: 'a'.repeat(22) });
  for (const p of peers.made) p.connect();
  hb.emit('message', { t: 'screen', bps: 8_000_000 });
  assert.deepEqual(hb.sent.filter((c) => c.t === 'bitrate'), [{ t: 'bitrate', bps: 1_500_000 }]);
  relay.leave(saver);
  assert.deepEqual(hb.sent.filter((c) => c.t === 'bitrate').at(-1), { t: 'bitrate', bps: 8_000_000 });
  relay.close();
});
