// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Counts linking attempts per address: after `limit` attempts within `windowMs`
// that did not link, the address is refused until the oldest has aged out.
//
// An attempt takes its place before its secret is even read (reserve, then
// evaluate): requests that arrive together cannot all slip past a limit that
// only learns of a failure afterwards. An attempt that links, or that never got
// as far as comparing a secret, gives its place back.

class AttemptLimit {
  constructor({ limit = 5, windowMs = 60_000, now = () => Date.now() } = {}) {
    this.limit = limit;
    this.windowMs = windowMs;
    this.now = now;
    this.attempts = new Map(); // address -> attempts ({ at }), oldest first
  }

  recent(address) {
    const since = this.now() - this.windowMs;
    const kept = (this.attempts.get(address) || []).filter((a) => a.at > since);
    if (kept.length) this.attempts.set(address, kept);
    else this.attempts.delete(address);
    return kept;
  }

  // Seconds until the address may try again; 0 when it may try now.
  waitSeconds(address) {
    const kept = this.recent(address);
    if (kept.length < this.limit) return 0;
    return Math.max(1, Math.ceil((kept[kept.length - this.limit].at + this.windowMs - this.now()) / 1000));
  }

  // Takes a place for one attempt; give it back with `refund` if it turns out not to count.
  reserve(address) {
    const attempt = { at: this.now() };
    const kept = this.recent(address);
    kept.push(attempt);
    this.attempts.set(address, kept);
    return attempt;
  }

  refund(address, attempt) {
    const kept = (this.attempts.get(address) || []).filter((a) => a !== attempt);
    if (kept.length) this.attempts.set(address, kept);
    else this.attempts.delete(address);
  }
}

// Which requests from one address are being handled right now: at most `limit` at once.
class InFlight {
  constructor(limit = 2) {
    this.limit = limit;
    this.counts = new Map();
  }

  enter(address) {
    const count = this.counts.get(address) || 0;
    if (count >= this.limit) return false;
    this.counts.set(address, count + 1);
    return true;
  }

  leave(address) {
    const count = (this.counts.get(address) || 1) - 1;
    if (count > 0) this.counts.set(address, count);
    else this.counts.delete(address);
  }
}

module.exports = { AttemptLimit, InFlight };
