// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Looks for a newer version in a feed: a JSON object {"version", "url"} at an
// address that the server's configuration names. Without a feed it never looks.

// Twice a day, as the application's General pane says.
const CHECK_EVERY_MS = 12 * 60 * 60 * 1000;

// Dotted numbers compared piece by piece; text after the numbers is ignored.
function compareVersions(a, b) {
  const parts = (v) => String(v).split(/[^0-9.]/)[0].split('.').map((n) => Number(n) || 0);
  const x = parts(a);
  const y = parts(b);
  for (let i = 0; i < Math.max(x.length, y.length); i++) {
    const d = (x[i] || 0) - (y[i] || 0);
    if (d !== 0) return Math.sign(d);
  }
  return 0;
}

// The application opens this address when the user clicks; only web addresses pass.
function webAddress(text) {
  try {
    const url = new URL(text);
    return url.protocol === 'https:' || url.protocol === 'http:' ? url.href : null;
  } catch {
    return null;
  }
}

class Updates {
  constructor({ feed, version, output, fetch = globalThis.fetch, timers = { setInterval, clearInterval } }) {
    this.feed = feed;
    this.version = version;
    this.output = output;
    this.fetch = fetch;
    this.timers = timers;
    this.update = null; // { version, url }
    this.timer = null;
  }

  start() {
    if (!this.feed) return;
    this.check();
    this.timer = this.timers.setInterval(() => this.check(), CHECK_EVERY_MS);
    if (this.timer && this.timer.unref) this.timer.unref();
  }

  stop() {
    if (this.timer) this.timers.clearInterval(this.timer);
    this.timer = null;
  }

  // A failed look changes nothing: the next one tries again.
  async check() {
    let doc;
    try {
      const reply = await this.fetch(this.feed, { signal: AbortSignal.timeout(10000) });
      if (!reply.ok) return;
      doc = await reply.json();
    } catch {
      return;
    }
    if (!doc || typeof doc.version !== 'string' || typeof doc.url !== 'string') return;
    const url = webAddress(doc.url);
    if (!url || compareVersions(doc.version, this.version) <= 0) return;
    if (this.update && this.update.version === doc.version && this.update.url === url) return;
    this.update = { version: doc.version, url };
    this.output.updateAvailable(doc.version, url);
  }
}

module.exports = { Updates, compareVersions, webAddress };
