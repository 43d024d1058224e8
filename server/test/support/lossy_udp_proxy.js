// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A UDP relay on loopback between a browser and the server's ICE socket that drops
// a share of the server's video RTP packets, chosen by a seeded generator so a run
// can be repeated. STUN, DTLS, RTCP and every packet from the browser pass untouched.
// The browser is sent to it by rewriting the candidates of the server's offer.

const dgram = require('node:dgram');

// RTP (not RTCP: payload types 192..223) of the given payload type.
function isRtpOf(packet, payloadType) {
  if (packet.length < 12 || packet[0] >> 6 !== 2) return false;
  if (packet[1] >= 192 && packet[1] <= 223) return false;
  return (packet[1] & 0x7f) === payloadType;
}

class LossyUdpProxy {
  constructor({ dropShare = 0.02, payloadType = 96, seed = 12345 } = {}) {
    this.dropShare = dropShare;
    this.payloadType = payloadType;
    this.state = seed >>> 0;
    this.counts = { toBrowser: 0, rtp: 0, dropped: 0, fromBrowser: 0 };
    this.browser = null; // the browser's address, from its first packet
    this.target = null; // the server's ICE socket
    this.front = dgram.createSocket('udp4'); // the browser talks to this
    this.back = dgram.createSocket('udp4'); // this talks to the server
  }

  random() {
    // xorshift32
    let x = this.state;
    x ^= x << 13;
    x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5;
    this.state = x >>> 0;
    return this.state / 2 ** 32;
  }

  async start() {
    await Promise.all([
      new Promise((resolve) => this.front.bind(0, '127.0.0.1', resolve)),
      new Promise((resolve) => this.back.bind(0, '127.0.0.1', resolve)),
    ]);
    this.front.on('message', (packet, from) => {
      this.browser = { address: from.address, port: from.port };
      this.counts.fromBrowser += 1;
      if (this.target) this.back.send(packet, this.target.port, this.target.address);
    });
    this.back.on('message', (packet) => {
      if (!this.browser) return;
      this.counts.toBrowser += 1;
      if (isRtpOf(packet, this.payloadType)) {
        this.counts.rtp += 1;
        if (this.random() < this.dropShare) {
          this.counts.dropped += 1;
          return;
        }
      }
      this.front.send(packet, this.browser.port, this.browser.address);
    });
    return this.front.address().port;
  }

  get port() {
    return this.front.address().port;
  }

  // Points the offer's candidates at this proxy; the server's ICE port becomes the target.
  rewriteOffer(sdp) {
    const lines = sdp.split('\r\n');
    let port = null;
    const out = [];
    for (const line of lines) {
      const m = /^a=candidate:\S+ \d+ udp \d+ (\S+) (\d+) typ host/i.exec(line);
      if (m) {
        if (port === null && /^\d+\.\d+\.\d+\.\d+$/.test(m[1])) port = Number(m[2]);
        continue;
      }
      if (/^a=candidate:/.test(line) || /^a=end-of-candidates/.test(line)) continue;
      out.push(line);
      if (/^a=mid:/.test(line)) out.push(`a=candidate:1 1 UDP 2122317823 127.0.0.1 ${this.port} typ host`);
    }
    if (port === null) throw new Error('the offer has no IPv4 host candidate');
    // The server's socket listens on every address: loopback reaches it too.
    this.target = { address: '127.0.0.1', port };
    return out.join('\r\n');
  }

  close() {
    this.front.close();
    this.back.close();
  }
}

module.exports = { LossyUdpProxy, isRtpOf };
