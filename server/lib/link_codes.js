// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Short-lived, one-use codes that link a device from any network.

const { randomCode, sameSecret } = require('./random');

const LIFETIME_SECONDS = 300;

function normalise(text) {
  return String(text).toUpperCase().replace(/[^0-9A-Z]/g, '');
}

class LinkCodes {
  constructor({ now = () => Date.now(), lifetimeSeconds = LIFETIME_SECONDS } = {}) {
    this.now = now;
    this.lifetimeMs = lifetimeSeconds * 1000;
    this.code = null; // { text, until }
  }

  // Under a second left counts as gone: the answer could not promise a whole second.
  live() {
    if (this.code && this.code.until - this.now() < 1000) this.code = null;
    return this.code;
  }

  describe() {
    return { code: this.code.text, seconds: Math.floor((this.code.until - this.now()) / 1000) };
  }

  current() {
    if (!this.live()) this.fresh();
    return this.describe();
  }

  fresh() {
    const raw = randomCode(8);
    this.code = { text: `${raw.slice(0, 4)}-${raw.slice(4)}`, until: this.now() + this.lifetimeMs };
    return this.describe();
  }

  end() {
    this.code = null;
  }

  // True once for the live code; using it ends it.
  use(text) {
    const code = this.live();
    if (!code || !sameSecret(normalise(text), normalise(code.text))) return false;
    this.code = null;
    return true;
  }
}

module.exports = { LinkCodes, LIFETIME_SECONDS };
