// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Linking exchanges between their two requests: short-lived, few per address and few
// in all, each usable once.

const crypto = require('node:crypto');

const LIFETIME_MS = 30_000;

class LinkExchanges {
  constructor({ now = () => Date.now(), perAddress = 3, total = 32, lifetimeMs = LIFETIME_MS } = {}) {
    this.now = now;
    this.perAddress = perAddress;
    this.total = total;
    this.lifetimeMs = lifetimeMs;
    this.pending = new Map(); // id -> { address, until, ...fields }
  }

  sweep() {
    const now = this.now();
    for (const [id, entry] of this.pending) if (entry.until <= now) this.pending.delete(id);
  }

  roomFor(address) {
    this.sweep();
    if (this.pending.size >= this.total) return false;
    let mine = 0;
    for (const entry of this.pending.values()) if (entry.address === address) mine += 1;
    return mine < this.perAddress;
  }

  add(address, fields) {
    const id = crypto.randomBytes(16).toString('base64url');
    this.pending.set(id, { ...fields, address, until: this.now() + this.lifetimeMs });
    return id;
  }

  // The exchange, removed; null when unknown, run out or started from another address
  // (which leaves it to the address that started it).
  take(id, address) {
    this.sweep();
    if (typeof id !== 'string') return null;
    const entry = this.pending.get(id);
    if (!entry || entry.address !== address) return null;
    this.pending.delete(id);
    return entry;
  }
}

module.exports = { LinkExchanges };
