'use strict';
// Counts failed linking attempts per address: after `limit` failures within
// `windowMs` the address is refused until the oldest failure has aged out.

class AttemptLimit {
  constructor({ limit = 5, windowMs = 60_000, now = () => Date.now() } = {}) {
    this.limit = limit;
    this.windowMs = windowMs;
    this.now = now;
    this.failures = new Map(); // address -> times of failures, oldest first
  }

  recent(address) {
    const since = this.now() - this.windowMs;
    const times = (this.failures.get(address) || []).filter((t) => t > since);
    if (times.length) this.failures.set(address, times);
    else this.failures.delete(address);
    return times;
  }

  // Seconds until the address may try again; 0 when it may try now.
  waitSeconds(address) {
    const times = this.recent(address);
    if (times.length < this.limit) return 0;
    return Math.max(1, Math.ceil((times[times.length - this.limit] + this.windowMs - this.now()) / 1000));
  }

  // Gives the attempt's time, for forgive().
  fail(address) {
    const times = this.recent(address);
    const at = this.now();
    times.push(at);
    this.failures.set(address, times);
    return at;
  }

  // Takes back one attempt made at `at` (an attempt that turned out right).
  forgive(address, at) {
    const times = this.failures.get(address);
    const index = times ? times.indexOf(at) : -1;
    if (index >= 0) times.splice(index, 1);
  }
}

module.exports = { AttemptLimit };
