// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// How much of the stream's bitrate one device can take, from the receiver reports it
// sends back. A simple rule after the loss-based half of Google's congestion control:
// above 10 % loss cut by half the loss; a round trip growing well past the least seen
// (pictures queueing somewhere) cut by 15 %; at most 2 % loss and no growing delay,
// climb back by 5 % a report towards the stream's own rate. At most one cut a second,
// so a cut's effect shows in the reports before the next.

const FLOOR = 500_000; // hostbridge takes no less
const WINDOW_MS = 10_000;

class RateRule {
  constructor({ nominal = 0, now = () => Date.now() } = {}) {
    this.now = now;
    this.nominal = nominal;
    this.allowed = nominal;
    this.lastCut = -Infinity;
    this.rtts = []; // [at, ms] of the last WINDOW_MS
    this.last = null; // the latest report's figures, for the state and tests
  }

  setNominal(bps) {
    if (!(bps > 0)) return;
    // A new stream (size or rate): start again from its own rate.
    this.nominal = bps;
    this.allowed = bps;
  }

  // One receiver report block for the video; rttMs may be null. Gives the allowed rate.
  report({ fractionLost, jitterMs = 0, rttMs = null }) {
    const now = this.now();
    let queueing = 0;
    if (rttMs !== null && Number.isFinite(rttMs)) {
      this.rtts.push([now, rttMs]);
      while (this.rtts.length && this.rtts[0][0] < now - WINDOW_MS) this.rtts.shift();
      const least = Math.min(...this.rtts.map(([, ms]) => ms));
      queueing = rttMs - least;
    }
    const growing = queueing > Math.max(60, 3 * jitterMs);
    this.last = { fractionLost, jitterMs, rttMs, queueing, growing };
    if (!this.nominal) return this.allowed;
    const canCut = now - this.lastCut >= 1000;
    if (fractionLost > 0.10 && canCut) {
      this.allowed *= 1 - 0.5 * fractionLost;
      this.lastCut = now;
    } else if (growing && canCut) {
      this.allowed *= 0.85;
      this.lastCut = now;
    } else if (fractionLost <= 0.02 && !growing) {
      this.allowed *= 1.05;
    }
    this.allowed = Math.round(Math.min(this.nominal, Math.max(Math.min(FLOOR, this.nominal), this.allowed)));
    return this.allowed;
  }
}

module.exports = { RateRule, FLOOR };
