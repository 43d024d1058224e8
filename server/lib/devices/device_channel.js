// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A device's encrypted channel: a peer connection of its own (libdatachannel) with one
// data channel, "halvek", on which every device message travels once it is open. It is
// separate from the media connection, which comes and goes with the screen view and is
// offered again when the stream changes; this one lasts as long as the device's WebSocket.

const crypto = require('node:crypto');
const { ndc, GATHER_MS, rtcConfig, pairUsesRelay } = require('../media/peer');
const { fingerprintOf } = require('../media/sdp');

const LABEL = 'halvek';

class DeviceChannel {
  // id: the peer's number in the signalling; events: signal(offer), open(), message(data), closed().
  // ice: STUN/TURN and policy over the internet (RendezvousLink.iceFor), null on the LAN.
  constructor({ id, events, ice = null }) {
    this.id = id;
    this.nonce = crypto.randomBytes(16).toString('base64url');
    this.events = events;
    this.closed = false;
    this.isOpen = false;
    this.offered = false;
    try {
      this.pc = new (ndc().PeerConnection)(`halvek-channel-${id}`, rtcConfig(ice));
      this.dc = this.pc.createDataChannel(LABEL);
      this.dc.onOpen(() => {
        if (this.closed) return;
        this.isOpen = true;
        this.events.open();
      });
      this.dc.onMessage((msg) => {
        if (!this.closed) this.events.message(msg);
      });
      this.dc.onClosed(() => this.close());
      this.pc.onStateChange((state) => {
        if (state === 'failed' || state === 'closed') this.close();
      });
      this.pc.onGatheringStateChange((state) => {
        if (state === 'complete') this.sendOffer();
      });
      this.pc.setLocalDescription('offer');
      this.offerTimer = setTimeout(() => this.sendOffer(), GATHER_MS);
      this.offerTimer.unref();
    } catch (err) {
      this.close();
      throw err;
    }
  }

  sendOffer() {
    if (this.offered || this.closed) return;
    const description = this.pc.localDescription();
    if (!description) return;
    this.offered = true;
    clearTimeout(this.offerTimer);
    this.events.signal({ t: 'rtcOffer', pc: this.id, sdp: description.sdp, nonce: this.nonce, kind: 'control' });
  }

  // The device's answer, its signature already checked. Throws when the library refuses it.
  answer(sdp) {
    if (this.closed) return;
    if (!fingerprintOf(sdp)) throw new Error('the answer has no DTLS fingerprint');
    this.pc.setRemoteDescription(sdp, 'answer');
  }

  addCandidate(candidate, mid) {
    if (this.closed || !candidate || /\.local\s/.test(candidate)) return;
    try {
      this.pc.addRemoteCandidate(candidate.startsWith('a=') ? candidate.slice(2) : candidate, mid || '0');
    } catch { /* a candidate the library cannot use */ }
  }

  // One whole message or piece (see channel_frames.mjs): a string or bytes.
  send(data) {
    if (!this.isOpen || this.closed) return false;
    try {
      return typeof data === 'string' ? this.dc.sendMessage(data) : this.dc.sendMessageBinary(data);
    } catch {
      return false;
    }
  }

  usesRelay() {
    return this.isOpen && !this.closed && pairUsesRelay(this.pc);
  }

  get bufferedAmount() {
    if (!this.isOpen || this.closed) return 0;
    try {
      return this.dc.bufferedAmount();
    } catch {
      return 0;
    }
  }

  close() {
    if (this.closed) return;
    this.closed = true;
    this.isOpen = false;
    clearTimeout(this.offerTimer);
    for (const close of [() => this.dc && this.dc.close(), () => this.pc && this.pc.close()]) {
      try { close(); } catch { /* closed already */ }
    }
    this.events.closed();
  }
}

module.exports = { DeviceChannel, LABEL };
