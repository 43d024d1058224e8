// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Pictures and sound to devices over WebRTC. One hostbridge stream is fanned out to
// every device with a peer connection: its "V" pictures (as they are, after the two
// header bytes) and its "O" Opus packets (paced evenly). Picture-loss requests become
// key frame requests for hostbridge (rate-limited), a device that joins gets a key
// frame, and the receivers' reports set the stream's bitrate (see rate_rule.js).
//
// Signalling travels as device messages (see PROTOCOL.md, "WebRTC"):
//   device: rtcOpen {nonce}          server: rtcOffer {pc, sdp, nonce}
//   device: rtcAnswer {pc, sdp, nonce}, rtcCandidate {pc, c, mid}, rtcClose {pc, why}
// The server offers: send-only H.264 and Opus, all its candidates in the offer.

const { readVideoPayload, findSps, profileLevelId, coveredBy, takes, leastOf } = require('./h264');
const { KeyframeGate } = require('./keyframe_gate');
const { OpusPacer } = require('./opus_pacer');
const { RateRule } = require('./rate_rule');
const { roundTripMs } = require('./rtcp');

// Until a stream has shown its parameter sets: Constrained Baseline 3.1, what every
// browser takes. Replaced by the real one as soon as a key frame is seen.
const DEFAULT_PROFILE = '42e01f';
// How long an offer waits for the stream's first key frame (its SPS) before going with the default.
const SPS_WAIT_MS = 3000;
const SIGNALS = new Set(['rtcOpen', 'rtcAnswer', 'rtcCandidate', 'rtcClose']);
// A device's media connection is built at its asking at most twice in this window: once, and
// rebuilt once. Later asks wait for the window; the latest one wins.
const BUILD_WINDOW_MS = 10_000;
const BUILDS_PER_WINDOW = 2;

class MediaRelay {
  // hostbridge: the Hostbridge (its 'frame', 'message' and 'start' events are read here);
  // soundAllowed(): the "sound" setting; changed(): what hostbridge should do may have changed.
  constructor({
    hostbridge, soundAllowed = () => true, changed = () => {}, connected = () => {}, faulted = () => {}, makePeer = null, nextId = null,
    now = () => Date.now(), monotonic = () => performance.now(), timers = { setTimeout, clearTimeout }, keyIntervalMs = 500,
  }) {
    this.hostbridge = hostbridge;
    this.soundAllowed = soundAllowed;
    this.changed = changed;
    this.connected = connected;
    this.faulted = faulted;
    this.makePeer = makePeer || ((options) => new (require('./peer').DevicePeer)(options));
    this.now = now;
    this.timers = timers;
    this.entries = new Map(); // session -> { peer, rule, waiting, failed, deviceNonce }
    let counted = 1;
    // Peer numbers are shared with the devices' channels: one number names one connection.
    this.nextId = nextId || (() => counted++);
    this.profile = null; // profile-level-id of the stream's latest SPS
    this.nominal = 0; // the stream's own bitrate ("screen" message)
    this.bitrate = 0; // the bitrate last asked of hostbridge
    this.spsTimer = null;
    this.counts = { pli: 0, fir: 0, nack: 0, keyAsked: 0, offers: 0 };
    this.gate = new KeyframeGate(() => {
      this.counts.keyAsked += 1;
      this.hostbridge.send({ t: 'keyframe' });
    }, { intervalMs: keyIntervalMs, now, timers });
    this.pacer = new OpusPacer((packet, timestamp) => this.sendSound(packet, timestamp), { now: monotonic, timers });
  }

  attach() {
    const hb = this.hostbridge;
    hb.on('frame', (type, payload) => {
      if (type === 'V') this.video(payload);
      else if (type === 'O') this.pacer.push(payload);
    });
    hb.on('message', (message) => {
      if (message.t === 'screen') this.newStream(message);
    });
    hb.on('start', () => {
      // A new hostbridge: a new stream will tell its parameters.
      this.profile = null;
      this.bitrate = 0;
    });
  }

  static handles(type) {
    return SIGNALS.has(type);
  }

  // ---------- what the hub asks ----------

  // The device gets its pictures over its peer connection (or will once it is up).
  carriesVideo(session) {
    const entry = this.entries.get(session);
    return Boolean(entry && !entry.failed);
  }

  // The H.264 profile that every device with a peer connection takes.
  profileFor() {
    return leastOf([...this.entries].filter(([, e]) => !e.failed).map(([s]) => s.h264Profile || 'high'));
  }

  // Whether the device's media connection goes through a TURN relay.
  usesRelay(session) {
    const entry = this.entries.get(session);
    return Boolean(entry && entry.peer && !entry.failed && entry.peer.usesRelay && entry.peer.usesRelay());
  }

  carriesSound(session) {
    return this.carriesVideo(session);
  }

  // Whether hostbridge should encode Opus: some device wants sound over a peer connection.
  wantsOpus() {
    for (const [session, entry] of this.entries) if (!entry.failed && session.sound && !session.idle) return true;
    return false;
  }

  fromDevice(session, message) {
    const entry = this.entries.get(session);
    const current = entry && entry.peer && message.pc === entry.peer.id;
    switch (message.t) {
      case 'rtcOpen':
        // What its browser decodes over WebRTC: the stream is made no richer than that.
        session.h264Profile = message.profile || 'high';
        this.openWhenAllowed(session, message.nonce);
        return null;
      case 'rtcAnswer':
        if (!current) return 'an answer for another peer connection';
        if (!entry.offer) return 'an answer before the offer';
        if (entry.answered) return 'a second answer';
        entry.answered = true;
        // Signed by the device over both fingerprints: else someone in between swapped one.
        if (session.auth && !session.auth.checkAnswer(message, entry.offer, entry.deviceNonce)) {
          this.fail(session, entry);
          session.sendSignal({ t: 'rtcClose', pc: message.pc, why: 'signature' });
          return 'an answer whose signature does not check';
        }
        try {
          entry.peer.answer(message.sdp);
        } catch {
          this.fail(session, entry);
          // Not the library's words: they may quote the device's description, and reasons end up in the lines.
          return 'an answer the peer connection refused';
        }
        return null;
      case 'rtcCandidate':
        if (current) entry.peer.addCandidate(message.c, message.mid);
        return null;
      case 'rtcClose':
        if (message.pc === 0 && session.openTimer) {
          this.timers.clearTimeout(session.openTimer);
          session.openTimer = null;
        }
        if (entry && (current || message.pc === 0)) this.drop(session);
        return null;
      default:
        return `unexpected "${message.t}"`;
    }
  }

  leave(session) {
    if (session.openTimer) this.timers.clearTimeout(session.openTimer);
    session.openTimer = null;
    this.drop(session);
  }

  // Milliseconds until the device's connection may be built again; 0 when it may now (and it counts).
  buildWait(session) {
    const now = this.now();
    const builds = (session.mediaBuilds || []).filter((at) => now - at < BUILD_WINDOW_MS);
    session.mediaBuilds = builds;
    if (builds.length >= BUILDS_PER_WINDOW) return builds[builds.length - BUILDS_PER_WINDOW] + BUILD_WINDOW_MS - now;
    builds.push(now);
    return 0;
  }

  openWhenAllowed(session, deviceNonce) {
    if (this.closed) return;
    const wait = this.buildWait(session);
    if (wait <= 0) {
      this.open(session, deviceNonce);
      return;
    }
    session.openLater = deviceNonce;
    if (session.openTimer) return;
    session.openTimer = this.timers.setTimeout(() => {
      session.openTimer = null;
      this.openWhenAllowed(session, session.openLater);
    }, wait);
    if (session.openTimer.unref) session.openTimer.unref();
  }

  // ---------- peers ----------

  open(session, deviceNonce) {
    this.drop(session, false);
    const entry = {
      peer: null, offer: null, answered: false, rule: new RateRule({ nominal: this.nominal }), waiting: true, failed: false, deviceNonce,
    };
    this.entries.set(session, entry);
    if (this.profile && takes(session.h264Profile, this.profile)) this.connect(session, entry);
    else {
      // The offer declares the stream's profile and level: wait for its SPS.
      this.gate.request();
      if (!this.spsTimer) {
        this.spsTimer = this.timers.setTimeout(() => {
          this.spsTimer = null;
          for (const [s, e] of this.entries) if (e.waiting) this.connect(s, e);
        }, SPS_WAIT_MS);
        if (this.spsTimer.unref) this.spsTimer.unref();
      }
    }
    this.changed();
  }

  connect(session, entry) {
    entry.waiting = false;
    entry.peer = null;
    entry.offer = null;
    entry.answered = false;
    const id = this.nextId();
    const profile = this.profile || DEFAULT_PROFILE;
    let peer = null;
    try {
      peer = this.makePeer({
        id,
        deviceNonce: entry.deviceNonce,
        profileLevelId: profile,
        ice: session.ice,
        events: this.guarded(session, {
          signal: (message) => {
            // A late offer of a connection already replaced is not the one the device must answer.
            if (entry.peer && entry.peer !== peer) return;
            this.counts.offers += 1;
            entry.offer = session.auth ? session.auth.signOffer(message, entry.deviceNonce) : message;
            session.sendSignal(entry.offer);
          },
          state: (state) => {
            if (entry.peer === peer && (state === 'failed' || state === 'closed')) this.fail(session, entry);
            else if (entry.peer === peer && state === 'connected') this.connected(session);
          },
          open: (kind) => {
            if (kind === 'video' && entry.peer === peer) this.gate.request();
          },
          rtcp: (items) => {
            if (entry.peer === peer) this.onRtcp(entry, items);
          },
        }),
      });
      entry.peer = peer;
    } catch {
      this.fail(session, entry);
    }
  }

  // The peer's events come from the library's threads: a fault in one ends that device only.
  guarded(session, events) {
    const out = {};
    for (const [name, fn] of Object.entries(events)) {
      out[name] = (...args) => {
        try {
          fn(...args);
        } catch (err) {
          this.faulted(session, err);
        }
      };
    }
    return out;
  }

  fail(session, entry) {
    if (this.entries.get(session) !== entry || entry.failed) return;
    entry.failed = true;
    if (entry.peer) entry.peer.close();
    this.changed();
  }

  drop(session, tell = true) {
    const entry = this.entries.get(session);
    if (!entry) return;
    this.entries.delete(session);
    if (entry.peer) entry.peer.close();
    if (tell) this.changed();
    this.adapt();
  }

  // ---------- media ----------

  video(payload) {
    const v = readVideoPayload(payload);
    if (!v || v.hevc) return;
    if (v.key) {
      this.gate.satisfied();
      const profile = profileLevelId(findSps(v.data));
      if (profile) this.newProfile(profile);
    }
    for (const [session, entry] of this.entries) {
      if (!entry.peer || entry.failed || !session.viewing || session.idle) continue;
      entry.peer.sendVideo(v.data, v.key);
    }
  }

  newProfile(profile) {
    const first = !this.profile;
    this.profile = profile;
    if (first && this.spsTimer) {
      this.timers.clearTimeout(this.spsTimer);
      this.spsTimer = null;
    }
    for (const [session, entry] of this.entries) {
      if (entry.failed) continue;
      if (entry.waiting) {
        // A stream this device cannot take is being made simpler: wait for that one.
        if (takes(session.h264Profile, profile)) this.connect(session, entry);
        continue;
      }
      // A stream beyond what the offer declared: offer again on a new connection.
      // (Not held to the device's window: the offered level only grows, so this happens a few times at most.)
      if (entry.peer && !coveredBy(profile, entry.peer.profileLevelId)) {
        entry.peer.close();
        this.connect(session, entry);
      }
    }
  }

  sendSound(packet, timestamp) {
    if (!this.soundAllowed()) return;
    for (const [session, entry] of this.entries) {
      if (!entry.peer || entry.failed || !session.sound || session.idle) continue;
      entry.peer.sendAudio(packet, timestamp);
    }
  }

  onRtcp(entry, items) {
    const peer = entry.peer;
    if (!peer) return;
    for (const item of items) {
      if ((item.type === 'pli' || item.type === 'fir') && item.media === peer.videoSsrc) {
        this.counts[item.type] += 1;
        this.gate.request();
      } else if (item.type === 'nack') {
        this.counts.nack += item.lost.length;
      } else if (item.type === 'rr' || item.type === 'sr') {
        for (const block of item.blocks) {
          if (block.ssrc !== peer.videoSsrc) continue;
          entry.rule.report({ fractionLost: block.fractionLost, jitterMs: block.jitter / 90, rttMs: roundTripMs(block, this.now()) });
          this.adapt();
        }
      }
    }
  }

  // ---------- adaptation ----------

  newStream(message) {
    const bps = Number(message.bps) || 0;
    this.nominal = bps;
    this.bitrate = bps;
    for (const entry of this.entries.values()) entry.rule.setNominal(bps);
    this.adapt();
  }

  // The stream goes at the rate the weakest connected device can take.
  adapt() {
    if (!this.nominal) return;
    let target = this.nominal;
    for (const [session, entry] of this.entries) {
      if (entry.peer && !entry.failed && entry.peer.state === 'connected') target = Math.min(target, entry.rule.allowed);
      // A device's own quality choice may ask for less than its network allows.
      if (session.maxBps > 0) target = Math.min(target, Math.max(session.maxBps, 500_000));
    }
    const last = this.bitrate || this.nominal;
    if (target === last) return;
    if (Math.abs(target - last) / last < 0.05 && target !== this.nominal) return;
    this.bitrate = target;
    this.hostbridge.send({ t: 'bitrate', bps: target });
  }

  describe() {
    const peers = [];
    for (const [session, entry] of this.entries) {
      peers.push({
        connection: session.id,
        pc: entry.peer ? entry.peer.id : 0,
        state: entry.failed ? 'failed' : entry.peer ? entry.peer.state : 'waiting',
        profile: entry.peer ? entry.peer.profileLevelId : null,
        sent: entry.peer ? { ...entry.peer.sent } : null,
        allowed: entry.rule.allowed,
        report: entry.rule.last,
      });
    }
    return { profile: this.profile, nominal: this.nominal, bitrate: this.bitrate, counts: { ...this.counts }, peers };
  }

  close() {
    this.closed = true;
    this.gate.stop();
    this.pacer.stop();
    if (this.spsTimer) this.timers.clearTimeout(this.spsTimer);
    this.spsTimer = null;
    for (const session of [...this.entries.keys()]) this.drop(session, false);
  }
}

module.exports = { MediaRelay, DEFAULT_PROFILE };
