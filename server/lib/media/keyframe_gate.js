// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Asks hostbridge for key frames no more often than every `intervalMs`: requests in
// between are folded into one that goes out when the interval has passed, so none is
// lost and a burst of picture-loss reports costs one key frame.

class KeyframeGate {
  constructor(send, { intervalMs = 500, now = () => Date.now(), timers = { setTimeout, clearTimeout } } = {}) {
    this.send = send;
    this.intervalMs = intervalMs;
    this.now = now;
    this.timers = timers;
    this.lastAt = -Infinity;
    this.timer = null;
    this.sent = 0;
  }

  request() {
    if (this.timer) return;
    const wait = this.lastAt + this.intervalMs - this.now();
    if (wait <= 0) {
      this.fire();
      return;
    }
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      this.fire();
    }, wait);
    if (this.timer && this.timer.unref) this.timer.unref();
  }

  fire() {
    this.lastAt = this.now();
    this.sent += 1;
    this.send();
  }

  // A key frame came anyway (a new stream, another device's request): a pending request is met.
  satisfied() {
    if (!this.timer) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  stop() {
    this.satisfied();
  }
}

module.exports = { KeyframeGate };
