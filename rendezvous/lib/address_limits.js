// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What one address may hold and ask of the rendezvous: open connections at once, and
// requests (page loads, linking steps, new connections) within a minute.

class AddressLimits {
  constructor({ connections = 16, requests = 120, windowMs = 60_000, now = () => Date.now() } = {}) {
    this.maxConnections = connections;
    this.maxRequests = requests;
    this.windowMs = windowMs;
    this.now = now;
    this.open = new Map(); // address -> connections open
    this.windows = new Map(); // address -> { start, count }
  }

  // One request more; false when the address has had its share of this minute.
  request(address) {
    const now = this.now();
    if (this.windows.size > 100_000) this.sweep(now);
    let w = this.windows.get(address);
    if (!w || now - w.start >= this.windowMs) {
      w = { start: now, count: 0 };
      this.windows.set(address, w);
    }
    w.count += 1;
    return w.count <= this.maxRequests;
  }

  sweep(now) {
    for (const [address, w] of this.windows) if (now - w.start >= this.windowMs) this.windows.delete(address);
  }

  // A connection opens (counted as a request too); false when the address may not open one more.
  enter(address) {
    if (!this.request(address)) return false;
    const count = this.open.get(address) || 0;
    if (count >= this.maxConnections) return false;
    this.open.set(address, count + 1);
    return true;
  }

  leave(address) {
    const count = (this.open.get(address) || 1) - 1;
    if (count > 0) this.open.set(address, count);
    else this.open.delete(address);
  }
}

module.exports = { AddressLimits };
