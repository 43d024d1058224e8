// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Sends Opus packets evenly, one packet's duration apart, however hostbridge's sound
// capture bunches them: a browser that receives sound in bursts grows its buffer
// (and so the sound's delay) to ride them out.

// Samples (at 48 kHz) in one Opus packet, from its TOC byte (RFC 6716 3.1), or 0.
function opusSamples(packet) {
  if (!packet || packet.length < 1) return 0;
  const toc = packet[0];
  const config = toc >> 3;
  let frame;
  if (config < 12) frame = [480, 960, 1920, 2880][config & 3]; // SILK: 10, 20, 40, 60 ms
  else if (config < 16) frame = [480, 960][config & 1]; // hybrid: 10, 20 ms
  else frame = [120, 240, 480, 960][config & 3]; // CELT: 2.5, 5, 10, 20 ms
  const code = toc & 3;
  if (code === 0) return frame;
  if (code === 1 || code === 2) return 2 * frame;
  if (packet.length < 2) return 0;
  return (packet[1] & 0x3f) * frame;
}

class OpusPacer {
  // send(packet, timestamp): timestamp counts 48 kHz samples from the first packet.
  constructor(send, { now = () => performance.now(), timers = { setTimeout, clearTimeout }, maxQueueMs = 60 } = {}) {
    this.send = send;
    this.now = now;
    this.timers = timers;
    this.maxQueueMs = maxQueueMs;
    this.queue = [];
    this.due = null; // when the next packet should leave (ms on `now`'s clock)
    this.timestamp = 0;
    this.timer = null;
    this.dropped = 0;
  }

  push(packet) {
    const samples = opusSamples(packet);
    if (!samples) return;
    this.queue.push({ packet, samples });
    // More than the allowed lead queued (a long burst, or the capture's clock running
    // ahead): the oldest go, so the delay stays bounded.
    while (this.queuedMs() > this.maxQueueMs && this.queue.length > 1) {
      const old = this.queue.shift();
      this.timestamp += old.samples;
      this.dropped += 1;
    }
    this.run();
  }

  queuedMs() {
    return this.queue.reduce((ms, p) => ms + p.samples / 48, 0);
  }

  run() {
    if (this.timer) return;
    for (;;) {
      if (!this.queue.length) return;
      const now = this.now();
      // After a pause (silence is not sent) the clock starts again from now, and the
      // time stamps jump by the pause, as the receiver expects.
      if (this.due === null || now - this.due > 20) {
        if (this.due !== null) this.timestamp += Math.round((now - this.due) * 48);
        this.due = now;
      }
      if (this.due - now > 1) {
        this.timer = this.timers.setTimeout(() => {
          this.timer = null;
          this.run();
        }, this.due - now);
        return;
      }
      const { packet, samples } = this.queue.shift();
      this.send(packet, this.timestamp >>> 0);
      this.timestamp += samples;
      this.due += samples / 48;
    }
  }

  stop() {
    if (this.timer) this.timers.clearTimeout(this.timer);
    this.timer = null;
    this.queue = [];
    this.due = null;
  }
}

module.exports = { OpusPacer, opusSamples };
