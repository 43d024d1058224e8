// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// One device's WebRTC peer connection (libdatachannel through node-datachannel):
// a send-only H.264 track and a send-only Opus track. The library packetises, keeps
// the packets for retransmission on NACK, sends the sender reports and does DTLS-SRTP;
// this class sets it up, stamps the pictures and sound, and reads the RTCP that comes
// back for the relay (picture loss, reports).

const crypto = require('node:crypto');
const { readRtcp } = require('./rtcp');
const { fingerprintOf } = require('./sdp');

const VIDEO_PT = 96;
const AUDIO_PT = 111;
const PLAYOUT_DELAY_ID = 1;
const PLAYOUT_DELAY_URI = 'http://www.webrtc.org/experiments/rtp-hdrext/playout-delay';
// RTP payloads of at most this many bytes fit a 1280-byte path with room for SRTP.
const MAX_FRAGMENT = 1180;
// Packets kept for retransmission: about a second of a 1080p stream at 60 pictures/s.
const NACK_HISTORY = 2048;
// Gathering host candidates takes milliseconds; past this the offer goes with what there is.
const GATHER_MS = 2000;

let library = null;
function ndc() {
  if (!library) library = require('node-datachannel');
  return library;
}

// The library's global cleanup() is never called. It walks a process-wide list of tracks
// and channels that an object leaves only once its close has been reported back; one that
// was collected before that (its destructor does not leave the list) is freed memory there,
// and tracks still closing crash in it. Each object is closed on its own instead, with a
// close callback set: that report takes it off the list and lets node's loop end.
function whenClosed(item) {
  try {
    item.onClosed(() => {});
  } catch { /* closed already */ }
  return item;
}

// The library's configuration: no servers on the LAN; over the internet the rendezvous's
// STUN and TURN servers and the policy for this device (RendezvousLink.iceFor).
function rtcConfig(ice) {
  const config = { iceServers: ice ? ice.iceServers : [], disableAutoNegotiation: true };
  if (ice && ice.iceTransportPolicy === 'relay') config.iceTransportPolicy = 'relay';
  return config;
}

// Whether the pair the connection chose has a relayed candidate on either side.
function pairUsesRelay(pc) {
  try {
    const pair = pc.getSelectedCandidatePair();
    const relayed = (c) => Boolean(c) && (/relay/i.test(String(c.type)) || /\btyp relay\b/.test(String(c.candidate)));
    return Boolean(pair) && (relayed(pair.local) || relayed(pair.remote));
  } catch {
    return false;
  }
}

function randomSsrc() {
  return crypto.randomBytes(4).readUInt32BE(0) || 1;
}

class DevicePeer {
  // id: the peer's number in the signalling (the relay also names the device's nonce, which it checks itself).
  // events: signal(message), state(name), open(kind), rtcp(items, kind).
  constructor({ id, profileLevelId, events, name = 'halvek', ice = null }) {
    this.id = id;
    this.ice = ice;
    this.nonce = crypto.randomBytes(16).toString('base64url');
    this.profileLevelId = profileLevelId;
    this.events = events;
    this.state = 'new';
    this.closed = false;
    this.videoOpen = false;
    this.audioOpen = false;
    this.needKey = true;
    this.sent = { video: 0, audio: 0, key: 0 };
    this.offerTimer = null;
    this.offered = false;

    try {
      this.setUp(ndc(), name);
    } catch (err) {
      this.close();
      throw err;
    }
  }

  // The connection, its two send-only tracks and their handler chains.
  setUp(lib, name) {
    const { id, profileLevelId } = this;
    this.pc = new lib.PeerConnection(`${name}-${id}`, rtcConfig(this.ice));
    const cname = `halvek-${crypto.randomBytes(4).toString('hex')}`;

    // Video: the parameters declare the profile and level of the stream really sent.
    this.videoSsrc = randomSsrc();
    const video = new lib.Video('video', 'SendOnly');
    video.addH264Codec(VIDEO_PT, `profile-level-id=${profileLevelId};packetization-mode=1;level-asymmetry-allowed=1`);
    video.addSSRC(this.videoSsrc, cname, 'halvek-video', 'video');
    video.parseSdpLine(`a=extmap:${PLAYOUT_DELAY_ID} ${PLAYOUT_DELAY_URI}`);
    this.videoTrack = whenClosed(this.pc.addTrack(video));
    this.videoRtp = new lib.RtpPacketizationConfig(this.videoSsrc, cname, VIDEO_PT, 90000);
    // Show each picture as soon as it is decoded: no jitter buffer beyond what loss needs.
    this.videoRtp.playoutDelayId = PLAYOUT_DELAY_ID;
    this.videoRtp.playoutDelayMin = 0;
    this.videoRtp.playoutDelayMax = 0;
    const packetizer = new lib.H264RtpPacketizer('LongStartSequence', this.videoRtp, MAX_FRAGMENT);
    packetizer.addToChain(new lib.RtcpSrReporter(this.videoRtp));
    packetizer.addToChain(new lib.RtcpNackResponder(NACK_HISTORY));
    this.videoTrack.setMediaHandler(packetizer);
    this.videoHandler = packetizer;

    // Sound: one Opus packet per message. Its own stream id, so that the browser does not
    // hold pictures back to keep them in step with the sound's deeper buffer.
    this.audioSsrc = randomSsrc();
    const audio = new lib.Audio('audio', 'SendOnly');
    audio.addOpusCodec(AUDIO_PT, 'minptime=10;useinbandfec=1;stereo=1;sprop-stereo=1');
    audio.addSSRC(this.audioSsrc, cname, 'halvek-audio', 'audio');
    this.audioTrack = whenClosed(this.pc.addTrack(audio));
    this.audioRtp = new lib.RtpPacketizationConfig(this.audioSsrc, cname, AUDIO_PT, 48000);
    const audioPacketizer = new lib.RtpPacketizer(this.audioRtp);
    audioPacketizer.addToChain(new lib.RtcpSrReporter(this.audioRtp));
    this.audioTrack.setMediaHandler(audioPacketizer);
    this.audioHandler = audioPacketizer;

    this.clockStart = process.hrtime.bigint();
    this.videoBase = crypto.randomBytes(4).readUInt32BE(0);
    this.audioBase = crypto.randomBytes(4).readUInt32BE(0);

    this.videoTrack.onOpen(() => {
      if (this.closed) return;
      this.videoOpen = true;
      this.needKey = true;
      this.events.open('video');
    });
    this.audioTrack.onOpen(() => {
      if (this.closed) return;
      this.audioOpen = true;
      this.events.open('audio');
    });
    // RTCP about what we send comes to the sending track (RTP to a send-only track is dropped).
    this.videoTrack.onMessage((msg) => this.onRtcp(msg, 'video'));
    this.audioTrack.onMessage((msg) => this.onRtcp(msg, 'audio'));

    this.pc.onStateChange((state) => {
      if (this.closed) return;
      this.state = state;
      this.events.state(state);
    });
    this.pc.onGatheringStateChange((state) => {
      if (state === 'complete') this.sendOffer();
    });
    this.pc.setLocalDescription('offer');
    this.offerTimer = setTimeout(() => this.sendOffer(), GATHER_MS);
    this.offerTimer.unref();
  }

  // The offer with every candidate gathered: one message, nothing to trickle from here.
  sendOffer() {
    if (this.offered || this.closed) return;
    const description = this.pc.localDescription();
    if (!description) return;
    this.offered = true;
    clearTimeout(this.offerTimer);
    this.events.signal({ t: 'rtcOffer', pc: this.id, sdp: description.sdp, nonce: this.nonce });
  }

  // The device's answer. Throws with a short reason when the library refuses it.
  answer(sdp) {
    if (this.closed) return;
    if (!fingerprintOf(sdp)) throw new Error('the answer has no DTLS fingerprint');
    this.pc.setRemoteDescription(sdp, 'answer');
  }

  addCandidate(candidate, mid) {
    if (this.closed || !candidate) return;
    // Host candidates of a browser on plain http are mDNS names this side cannot
    // resolve; the connection comes up through the browser's own checks regardless.
    if (/\.local\s/.test(candidate)) return;
    try {
      this.pc.addRemoteCandidate(candidate.startsWith('a=') ? candidate.slice(2) : candidate, mid || 'video');
    } catch { /* a candidate the library cannot use */ }
  }

  // Milliseconds since the peer was made, as a 90 kHz or 48 kHz RTP time stamp.
  clock(rate, base) {
    const ns = process.hrtime.bigint() - this.clockStart;
    return Number((BigInt(base) + (ns * BigInt(rate)) / 1_000_000_000n) & 0xffffffffn);
  }

  // One picture (Annex B, four-byte start codes). Until a key frame has gone out, the
  // rest would only show garbage: they wait for one.
  sendVideo(annexB, key) {
    if (!this.videoOpen || this.closed) return false;
    if (this.needKey && !key) return false;
    try {
      this.videoRtp.timestamp = this.clock(90000, this.videoBase);
      this.videoTrack.sendMessageBinary(annexB);
    } catch {
      return false;
    }
    if (key) this.sent.key += 1;
    this.needKey = false;
    this.sent.video += 1;
    return true;
  }

  // One Opus packet; `timestamp` in 48 kHz units, kept by the pacer.
  sendAudio(packet, timestamp) {
    if (!this.audioOpen || this.closed) return false;
    try {
      this.audioRtp.timestamp = (this.audioBase + timestamp) >>> 0;
      this.audioTrack.sendMessageBinary(packet);
    } catch {
      return false;
    }
    this.sent.audio += 1;
    return true;
  }

  usesRelay() {
    return !this.closed && pairUsesRelay(this.pc);
  }

  onRtcp(msg, kind) {
    if (this.closed || !Buffer.isBuffer(msg)) return;
    const items = readRtcp(msg);
    if (items.length) this.events.rtcp(items, kind);
  }

  close() {
    if (this.closed) return;
    this.closed = true;
    clearTimeout(this.offerTimer);
    for (const close of [() => this.videoTrack && this.videoTrack.close(), () => this.audioTrack && this.audioTrack.close(), () => this.pc && this.pc.close()]) {
      try { close(); } catch { /* closed already */ }
    }
  }
}

module.exports = { DevicePeer, VIDEO_PT, AUDIO_PT, PLAYOUT_DELAY_URI, ndc, whenClosed, GATHER_MS, rtcConfig, pairUsesRelay };
