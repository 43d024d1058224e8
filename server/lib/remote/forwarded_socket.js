// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A device's WebSocket as it reaches the computer through the rendezvous: the same
// events and calls as a `ws` socket (what the device hub uses), carried as stream
// messages on the computer's one connection to the rendezvous.

const { EventEmitter } = require('node:events');

const OPEN = 1;
const CLOSED = 3;

class ForwardedSocket extends EventEmitter {
  // send(message): to the rendezvous, for this stream.
  constructor(stream, send) {
    super();
    this.stream = stream;
    this.out = send;
    this.readyState = OPEN;
  }

  send(text) {
    if (this.readyState === OPEN) this.out({ t: 'msg', s: this.stream, d: String(text) });
  }

  ping() {
    if (this.readyState === OPEN) this.out({ t: 'ping', s: this.stream });
  }

  close(code = 1000, reason = '') {
    if (this.readyState !== OPEN) return;
    this.out({ t: 'close', s: this.stream, code, reason });
    this.closed(code, reason);
  }

  terminate() {
    this.close(1006, '');
  }

  // From the rendezvous: a device message, its pong, or its end.
  received(text) {
    if (this.readyState === OPEN) this.emit('message', Buffer.from(text, 'utf8'), false);
  }

  pong() {
    if (this.readyState === OPEN) this.emit('pong');
  }

  closed(code = 1006, reason = '') {
    if (this.readyState === CLOSED) return;
    this.readyState = CLOSED;
    this.emit('close', code, Buffer.from(String(reason)));
  }
}

module.exports = { ForwardedSocket };
