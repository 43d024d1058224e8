// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// One computer's connection to the rendezvous, after it proved its key: the devices'
// connections and linking requests that reach it, as numbered streams. Everything a
// device and the computer say to each other passes through here as opaque text; this
// side only counts, bounds and routes it.

const OFFLINE = [4010, 'The computer is not connected to the rendezvous right now.'];
const BUSY = [4011, 'The computer has as many devices connected as it takes.'];

// The close codes a computer may give a device: its own (4000-4999) and "going away".
function closeCode(code) {
  return Number.isInteger(code) && (code === 1000 || code === 1001 || (code >= 4000 && code <= 4999)) ? code : 1011;
}

class ComputerLink {
  // send(message): to the computer; toStream(replyTo, message): to a device's end of a
  // stream, on this instance or another; limits: the configuration's.
  constructor({ hostId, send, toStream, limits }) {
    this.hostId = hostId;
    this.send = send;
    this.toStream = toStream;
    this.limits = limits;
    this.streams = new Map(); // s -> { replyTo, kind }
    this.ended = false;
  }

  count(kind) {
    let n = 0;
    for (const stream of this.streams.values()) if (stream.kind === kind) n += 1;
    return n;
  }

  // A device's message (open, msg, pong, close, request) with the instance its stream lives on.
  fromDevice(message, replyTo) {
    if (this.ended) {
      if (message.t !== 'close') this.toStream(replyTo, { t: 'close', s: message.s, code: OFFLINE[0], reason: OFFLINE[1] });
      return;
    }
    const { s } = message;
    if (message.t === 'open' || message.t === 'request') {
      const kind = message.t === 'open' ? 'ws' : 'http';
      const limit = kind === 'ws' ? this.limits.devicesPerComputer : this.limits.requestsPerComputer;
      if (this.streams.has(s)) return;
      if (this.count(kind) >= limit) {
        this.toStream(replyTo, kind === 'ws'
          ? { t: 'close', s, code: BUSY[0], reason: BUSY[1] }
          : { t: 'response', s, status: 503, body: JSON.stringify({ error: BUSY[1] }) });
        return;
      }
      this.streams.set(s, { replyTo, kind });
      this.send(message);
      return;
    }
    const stream = this.streams.get(s);
    if (!stream) return;
    if (message.t === 'close') this.streams.delete(s);
    this.send(message);
  }

  // A message of the computer for one of its streams; false when it makes no sense.
  fromComputer(message) {
    const stream = this.streams.get(message.s);
    if (!stream) return ['msg', 'close', 'ping', 'response'].includes(message.t);
    switch (message.t) {
      case 'msg':
        if (stream.kind !== 'ws' || typeof message.d !== 'string') return false;
        this.toStream(stream.replyTo, { t: 'msg', s: message.s, d: message.d });
        return true;
      case 'ping':
        if (stream.kind !== 'ws') return false;
        this.toStream(stream.replyTo, { t: 'ping', s: message.s });
        return true;
      case 'close':
        this.streams.delete(message.s);
        this.toStream(stream.replyTo, { t: 'close', s: message.s, code: closeCode(message.code), reason: String(message.reason || '').slice(0, 120) });
        return true;
      case 'response': {
        if (stream.kind !== 'http') return false;
        this.streams.delete(message.s);
        const status = Number.isInteger(message.status) && message.status >= 200 && message.status <= 599 ? message.status : 502;
        const retryAfter = Number.isInteger(message.retryAfter) && message.retryAfter > 0 ? message.retryAfter : 0;
        this.toStream(stream.replyTo, { t: 'response', s: message.s, status, retryAfter, body: String(message.body || '') });
        return true;
      }
      default:
        return false;
    }
  }

  // The computer left: every device of it learns so.
  end() {
    if (this.ended) return;
    this.ended = true;
    for (const [s, stream] of this.streams) {
      this.toStream(stream.replyTo, stream.kind === 'ws'
        ? { t: 'close', s, code: OFFLINE[0], reason: OFFLINE[1] }
        : { t: 'response', s, status: 503, body: JSON.stringify({ error: OFFLINE[1] }) });
    }
    this.streams.clear();
  }
}

module.exports = { ComputerLink, OFFLINE, BUSY };
