// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Several rendezvous instances behind one name: Redis knows which instance holds each
// computer's connection (a key that lapses unless renewed), and each instance listens
// on a channel of its own for its computers' and its devices' messages.

const { createClient } = require('@redis/client');

const CLAIM_SECONDS = 60;
// Deletes the key only while it still names this instance.
const RELEASE = "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) else return 0 end";

class RedisBus {
  constructor(url, instanceId, { output = { line: () => {} } } = {}) {
    this.url = url;
    this.id = instanceId;
    this.output = output;
    this.pub = null;
    this.sub = null;
  }

  static key(hostId) {
    return `halvek:host:${hostId}`;
  }

  static channel(instanceId) {
    return `halvek:instance:${instanceId}`;
  }

  async start(onMessage) {
    this.pub = createClient({ url: this.url });
    this.sub = this.pub.duplicate();
    for (const client of [this.pub, this.sub]) client.on('error', (err) => this.output.line(`Redis: ${err.message}`));
    await Promise.all([this.pub.connect(), this.sub.connect()]);
    await this.sub.subscribe(RedisBus.channel(this.id), (text) => {
      let message;
      try { message = JSON.parse(text); } catch { return; }
      if (message && typeof message === 'object') onMessage(message);
    });
  }

  // Takes (force) or renews the computer for this instance; false when another instance has it now.
  async claim(hostId, force) {
    const key = RedisBus.key(hostId);
    if (!force) {
      const owner = await this.pub.get(key);
      if (owner && owner !== this.id) return false;
    }
    await this.pub.set(key, this.id, { EX: CLAIM_SECONDS });
    return true;
  }

  async release(hostId) {
    await this.pub.eval(RELEASE, { keys: [RedisBus.key(hostId)], arguments: [this.id] });
  }

  ownerOf(hostId) {
    return this.pub.get(RedisBus.key(hostId));
  }

  publish(instanceId, message) {
    this.pub.publish(RedisBus.channel(instanceId), JSON.stringify(message)).catch((err) => this.output.line(`Redis: ${err.message}`));
  }

  async stop() {
    for (const client of [this.sub, this.pub]) {
      if (!client) continue;
      // At once, not after a goodbye: a Redis that went first would be waited for without end.
      try { await client.disconnect(); } catch { /* gone already */ }
    }
  }
}

module.exports = { RedisBus };
