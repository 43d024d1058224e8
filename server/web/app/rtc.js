// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and sound over a WebRTC peer connection, which browsers offer on plain
// http too. The computer offers a send-only H.264 video and Opus sound; this side
// answers, plays the video in a <video> element and the sound in an <audio> element.
// A second peer connection, the channel, carries every other device message on its
// data channel "halvek". Signalling goes over the device's WebSocket (PROTOCOL.md,
// "WebRTC"); each offer is signed by the computer and each answer by this device, over
// both DTLS fingerprints, so nobody in between can put his own certificate in.

import * as L from './link_crypto.mjs';
import { splitMessage, Joiner } from './channel_frames.mjs';

// A device that sees no connection within this time falls back to pictures on the channel.
const CONNECT_MS = 10_000;
// The computer builds a device's picture connection at most twice in ten seconds: an ask
// beyond that (the screen view opened again and again) waits for its turn, then comes up.
const MEDIA_CONNECT_MS = 20_000;
// The server takes messages of up to 1 MB; what comes the other way is the computer's.
const MAX_INCOMING = 256 * 1024 * 1024;

// { algorithm, value } of a description's DTLS fingerprint: read here and nowhere else.
// null also when it names more than one, which could let in a certificate not signed for.
export function fingerprintOf(sdp) {
  const prints = new Map();
  for (const match of String(sdp || '').matchAll(/^a=fingerprint:(\S+) ([0-9A-Fa-f:]+)\s*$/gm)) {
    const print = { algorithm: match[1].toLowerCase(), value: match[2].toUpperCase() };
    prints.set(`${print.algorithm} ${print.value}`, print);
  }
  return prints.size === 1 ? [...prints.values()][0] : null;
}

// The signatures of one connection's peer exchanges, with the keys of linking and the
// nonces of the WebSocket's hello.
export class PeerSigner {
  // sign(bytes): the device's signature, as device_key.js keeps the key.
  constructor({ device, sign, computerKey, deviceNonce, challenge }) {
    this.base = { device, deviceNonce, challenge };
    this.sign = sign;
    this.computerKey = computerKey;
  }

  fields(offer, open, extra = {}) {
    return { ...this.base, pc: offer.pc, open, offer: offer.nonce, computerPrint: fingerprintOf(offer.sdp), ...extra };
  }

  // Whether the computer this device linked with made this offer, for our rtcOpen.
  checkOffer(offer, open) {
    const proof = L.fromBase64url(offer.proof || '');
    return Boolean(proof) && L.checkRtc('computer', this.computerKey, this.fields(offer, open), proof);
  }

  async answerProof(offer, open, sdp, nonce) {
    return L.toBase64url(await this.sign(L.rtcText('device', this.fields(offer, open, { answer: nonce, devicePrint: fingerprintOf(sdp) }))));
  }
}

// The STUN and TURN servers an offer names (over the internet, from the rendezvous): only
// well-formed entries, so a bad one cannot stop the peer connection from being made.
export function iceServersOf(offer) {
  const list = [];
  for (const server of Array.isArray(offer.ice) ? offer.ice : []) {
    const urls = (Array.isArray(server && server.urls) ? server.urls : []).filter((u) => typeof u === 'string' && /^(stun|turns?):/.test(u));
    if (!urls.length) continue;
    const entry = { urls };
    if (typeof server.username === 'string' && typeof server.credential === 'string') {
      entry.username = server.username;
      entry.credential = server.credential;
    }
    list.push(entry);
  }
  return list;
}

// A connection that has lost its path (a relay gone, a NAT's mapping changed) says
// "disconnected" long before "failed": after this long it counts as failed.
const DISCONNECTED_MS = 2000;

// Calls fail(why, true) when pc stays disconnected, or fails: its path is gone, nothing
// else is about to say why.
function watchPath(pc, fail, why) {
  let timer = 0;
  return () => {
    clearTimeout(timer);
    if (pc.connectionState === 'failed') fail(why, true);
    else if (pc.connectionState === 'disconnected') timer = setTimeout(() => { if (pc.connectionState === 'disconnected') fail(why, true); }, DISCONNECTED_MS);
  };
}

// Why a peer connection was refused, as the page says it.
export const REFUSED = {
  offer: 'the computer’s offer was not signed by the computer this device linked with (someone may be in between)',
  answer: 'the computer did not accept this device’s answer: its signature did not check (someone may be in between)',
};

// The encrypted channel for every device message but the signalling.
// signal(message): to the server on the WebSocket. auth: the PeerSigner.
// onReady(): the channel is open; onMessage(obj), onBinary(type, bytes); onFail(why).
export class ChannelLink {
  constructor({ signal, auth, onOpen, onMessage, onBinary, onFail }) {
    Object.assign(this, { signal, auth, onOpen, onMessage, onBinary, onFail });
    this.pc = null;
    this.dc = null;
    this.id = 0;
    this.nonce = nonce();
    this.ended = false;
    this.joiner = new Joiner(MAX_INCOMING);
    this.heardAt = performance.now(); // the last message on the channel
    this.timer = setTimeout(() => this.fail('no encrypted connection to the computer came up'), CONNECT_MS);
    this.signal({ t: 'rtcOpen', nonce: this.nonce, kind: 'control' });
  }

  async offer(message) {
    if (this.ended || this.pc) return;
    if (!this.auth.checkOffer(message, this.nonce)) {
      this.fail(REFUSED.offer);
      return;
    }
    this.id = message.pc;
    const pc = new RTCPeerConnection({ iceServers: iceServersOf(message) });
    this.pc = pc;
    pc.ondatachannel = (event) => this.attach(event.channel);
    pc.onicecandidate = (event) => {
      if (event.candidate && event.candidate.candidate) {
        this.signal({ t: 'rtcCandidate', pc: message.pc, c: event.candidate.candidate, mid: event.candidate.sdpMid || '' });
      }
    };
    pc.onconnectionstatechange = watchPath(pc, (why, lost) => this.fail(why, lost), 'the encrypted connection to the computer failed');
    try {
      await pc.setRemoteDescription({ type: 'offer', sdp: message.sdp });
      await pc.setLocalDescription(await pc.createAnswer());
      if (this.ended) return;
      const sdp = pc.localDescription.sdp;
      const answerNonce = nonce();
      const proof = await this.auth.answerProof(message, this.nonce, sdp, answerNonce);
      if (this.ended) return;
      this.signal({ t: 'rtcAnswer', pc: message.pc, sdp, nonce: answerNonce, proof });
    } catch (err) {
      this.fail(`the computer's offer could not be taken (${err.message})`);
    }
  }

  attach(dc) {
    if (dc.label !== 'halvek' || this.ended) return;
    dc.binaryType = 'arraybuffer';
    dc.onopen = () => {
      if (this.ended) return;
      this.heardAt = performance.now();
      clearTimeout(this.timer);
      this.dc = dc;
      this.onOpen();
    };
    dc.onclose = () => this.fail('the encrypted connection to the computer ended');
    dc.onmessage = (event) => {
      this.heardAt = performance.now();
      const whole = this.joiner.take(event.data);
      if (!whole || whole.error) return;
      if (whole.text === undefined) {
        this.onBinary(whole.type, whole.payload);
        return;
      }
      let message;
      try { message = JSON.parse(whole.text); } catch { return; }
      this.onMessage(message);
    };
  }

  // The computer closed an exchange of ours (its answer did not check).
  refused(message) {
    if (message.pc === this.id) this.fail(message.why === 'signature' ? REFUSED.answer : 'the computer closed the encrypted connection');
  }

  send(message) {
    if (!this.dc || this.dc.readyState !== 'open') return false;
    for (const piece of splitMessage(JSON.stringify(message))) this.dc.send(piece);
    return true;
  }

  get bufferedAmount() {
    return this.dc ? this.dc.bufferedAmount : 0;
  }

  // lost: the path went away (rather than the computer closing the channel).
  fail(why, lost = false) {
    if (this.ended) return;
    this.close();
    this.onFail(why, lost);
  }

  close() {
    this.ended = true;
    clearTimeout(this.timer);
    if (this.dc) {
      this.dc.onclose = null;
      this.dc.onmessage = null;
    }
    if (this.pc) {
      this.pc.onconnectionstatechange = null;
      this.pc.close();
    }
    this.pc = null;
    this.dc = null;
  }
}

// The richest H.264 profile this browser decodes over WebRTC: "high", "main" or "baseline".
export function h264Profile() {
  const codecs = (window.RTCRtpReceiver && RTCRtpReceiver.getCapabilities && RTCRtpReceiver.getCapabilities('video')?.codecs) || [];
  const ids = codecs.filter((c) => /h264/i.test(c.mimeType)).map((c) => (/profile-level-id=([0-9a-f]{2})/i.exec(c.sdpFmtpLine || '') || [])[1]);
  if (ids.some((id) => /^64$/i.test(id))) return 'high';
  if (ids.some((id) => /^4d$/i.test(id))) return 'main';
  return 'baseline';
}

function nonce() {
  return L.toBase64url(L.randomBytes(16));
}

export class RtcLink {
  static available() {
    return typeof window.RTCPeerConnection === 'function';
  }

  // video, audio: the elements. send(message): to the server. auth(): the connection's PeerSigner.
  // onState(name, why): 'connecting', 'connected', 'failed' (why: a sentence), 'closed'.
  // onPicture(w, h, meta, now): a picture was shown (its size, the frame's times and the
  // time of the callback); onSize(w, h): the size changed.
  // live(): the connection to the computer is up (a media connection can be asked for).
  constructor({ video, audio, send, auth, live = () => true, onState = () => {}, onPicture = () => {}, onSize = () => {} }) {
    this.auth = auth;
    this.live = live;
    this.video = video;
    this.audio = audio;
    this.send = send;
    this.onState = onState;
    this.onPicture = onPicture;
    this.onSize = onSize;
    this.pc = null;
    this.id = 0; // the server's number of the current peer connection
    this.wanted = false;
    this.state = 'closed';
    this.timer = 0;
    this.size = { w: 0, h: 0 };
    this.nonce = null;
    this.hadPath = false; // the current connection was up once
    this.watchPictures();
  }

  // Asks the computer for a peer connection (again, after one ended).
  open() {
    this.close(true);
    this.wanted = true;
    this.nonce = nonce();
    this.setState('connecting');
    this.send({ t: 'rtcOpen', nonce: this.nonce, profile: h264Profile() });
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      if (this.state !== 'connected') this.fail('no direct connection to the computer came up');
    }, MEDIA_CONNECT_MS);
  }

  // tell: let the computer know (it forgets the connection and sends pictures over the WebSocket).
  close(tell = true) {
    clearTimeout(this.timer);
    const had = this.wanted;
    this.wanted = false;
    if (this.pc) {
      this.pc.onconnectionstatechange = null;
      this.pc.ontrack = null;
      this.pc.onicecandidate = null;
      this.pc.close();
      this.pc = null;
    }
    if (had && tell) this.send({ t: 'rtcClose', pc: this.id });
    this.id = 0;
    this.video.srcObject = null;
    this.audio.srcObject = null;
    if (had) this.setState('closed');
  }

  // The WebSocket went away: the computer has forgotten this connection already.
  lost() {
    this.close(false);
  }

  setState(state, why) {
    this.state = state;
    this.onState(state, why);
  }

  fail(why, lost = false) {
    if (!this.wanted) return;
    // While the connection to the computer is down, nothing is concluded: the page asks
    // again once it is back.
    if (!this.live()) {
      this.close(true);
      return;
    }
    // A connection that worked and lost its path is made once more (over the internet the
    // computer then takes the relay) before the pictures fall back to the channel.
    if (this.hadPath || lost) {
      this.hadPath = false;
      this.open();
      return;
    }
    this.close(true);
    this.setState('failed', why);
  }

  // The computer's offer: a new connection (also when it replaces the current one, as
  // it does when the stream's profile changes).
  async offer(message) {
    if (!this.wanted) return;
    const auth = this.auth();
    if (!auth || !auth.checkOffer(message, this.nonce)) {
      this.fail(REFUSED.offer);
      return;
    }
    if (this.pc) this.pc.close();
    this.id = message.pc;
    const pc = new RTCPeerConnection({ iceServers: iceServersOf(message) });
    this.pc = pc;
    pc.ontrack = (event) => this.track(event);
    pc.onicecandidate = (event) => {
      if (event.candidate && event.candidate.candidate) {
        this.send({ t: 'rtcCandidate', pc: message.pc, c: event.candidate.candidate, mid: event.candidate.sdpMid || '' });
      }
    };
    const path = watchPath(pc, (why, lost) => { if (this.pc === pc) this.fail(why, lost && this.hadPath); }, 'the direct connection to the computer failed');
    pc.onconnectionstatechange = () => {
      if (this.pc !== pc) return;
      if (pc.connectionState === 'connected') {
        clearTimeout(this.timer);
        this.hadPath = true;
        this.setState('connected');
      }
      path();
    };
    try {
      await pc.setRemoteDescription({ type: 'offer', sdp: message.sdp });
      for (const receiver of pc.getReceivers()) lowDelay(receiver);
      const answer = await pc.createAnswer();
      await pc.setLocalDescription(answer);
      if (this.pc !== pc) return;
      const sdp = pc.localDescription.sdp;
      const answerNonce = nonce();
      const proof = await auth.answerProof(message, this.nonce, sdp, answerNonce);
      if (this.pc !== pc) return;
      this.send({ t: 'rtcAnswer', pc: message.pc, sdp, nonce: answerNonce, proof });
    } catch (err) {
      if (this.pc === pc) this.fail(`the computer's offer could not be taken (${err.message})`);
    }
  }

  // The computer closed an exchange of ours (its answer did not check).
  refused(message) {
    if (this.wanted && message.pc === this.id) this.fail(REFUSED.answer);
  }

  track(event) {
    const { track } = event;
    lowDelay(event.receiver);
    const stream = new MediaStream([track]);
    if (track.kind === 'video') {
      this.video.srcObject = stream;
      this.video.play().catch(() => { /* muted video may always play; a refusal shows no picture */ });
    } else if (track.kind === 'audio') {
      this.audio.srcObject = stream;
      this.audio.play().catch(() => { /* needs a tap first: the sound button gives one */ });
    }
  }

  // Counts the pictures really shown and notes their size.
  watchPictures() {
    const video = this.video;
    if (typeof video.requestVideoFrameCallback !== 'function') {
      video.addEventListener('resize', () => this.sized(video.videoWidth, video.videoHeight));
      return;
    }
    const step = (now, meta) => {
      this.sized(meta.width, meta.height);
      this.onPicture(meta.width, meta.height, meta, now);
      video.requestVideoFrameCallback(step);
    };
    video.requestVideoFrameCallback(step);
  }

  sized(w, h) {
    if (!w || !h || (w === this.size.w && h === this.size.h)) return;
    this.size = { w, h };
    this.onSize(w, h);
  }

  // The received video's or sound's figures (getStats "inbound-rtp"): packets, losses,
  // NACKs, freezes, the jitter buffer.
  async inbound(kind = 'video') {
    if (!this.pc) return null;
    const report = await this.pc.getStats();
    for (const entry of report.values()) {
      if (entry.type === 'inbound-rtp' && entry.kind === kind) return { ...entry };
    }
    return null;
  }

  // The way the pictures come: 'lan' (both ends on the local network), 'relay' (through a
  // TURN server) or 'internet' (directly across the internet); '' while unknown.
  async path() {
    if (!this.pc) return '';
    const report = await this.pc.getStats();
    let pair = null;
    for (const entry of report.values()) {
      if (entry.type === 'transport' && entry.selectedCandidatePairId) pair = report.get(entry.selectedCandidatePairId);
    }
    if (!pair) {
      for (const entry of report.values()) if (entry.type === 'candidate-pair' && entry.nominated && entry.state === 'succeeded') pair = entry;
    }
    if (!pair) return '';
    const types = [report.get(pair.localCandidateId), report.get(pair.remoteCandidateId)].map((c) => (c && c.candidateType) || '');
    if (types.includes('relay')) return 'relay';
    return types.every((type) => type === 'host') ? 'lan' : 'internet';
  }

  // Sound on or off (a tap on the sound button lets it play).
  playSound(on) {
    this.audio.muted = !on;
    if (on && this.audio.srcObject) this.audio.play().catch(() => {});
  }
}

// Each picture as soon as it is decoded; the sound with the least buffer the browser allows.
function lowDelay(receiver) {
  if (!receiver) return;
  try { receiver.jitterBufferTarget = 0; } catch { /* older browsers */ }
  try { receiver.playoutDelayHint = 0; } catch { /* not offered */ }
}
