// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Splits hostbridge's output into frames: one type byte, a four-byte big-endian
// payload length, the payload. Chunks may end anywhere, also inside a header.

const HEADER = 5;
// No frame hostbridge writes comes near this; a larger length means the stream is corrupt.
const MAX_PAYLOAD = 256 * 1024 * 1024;

class FrameParser {
  // onFrame(type, payload): type is the one-character frame type ("M", "V", "J", "A").
  constructor(onFrame) {
    this.onFrame = onFrame;
    this.header = Buffer.alloc(HEADER);
    this.headerFill = 0;
    this.payload = null;
    this.payloadFill = 0;
    this.failed = null;
  }

  // Returns false once the stream is corrupt; `failed` then says why and nothing more is parsed.
  push(chunk) {
    if (this.failed) return false;
    let at = 0;
    while (at < chunk.length) {
      if (!this.payload) {
        const take = Math.min(HEADER - this.headerFill, chunk.length - at);
        chunk.copy(this.header, this.headerFill, at, at + take);
        this.headerFill += take;
        at += take;
        if (this.headerFill < HEADER) break;
        const length = this.header.readUInt32BE(1);
        if (length > MAX_PAYLOAD) {
          this.failed = `frame of ${length} bytes is beyond any real frame`;
          return false;
        }
        this.payload = Buffer.allocUnsafe(length);
        this.payloadFill = 0;
      }
      const take = Math.min(this.payload.length - this.payloadFill, chunk.length - at);
      chunk.copy(this.payload, this.payloadFill, at, at + take);
      this.payloadFill += take;
      at += take;
      if (this.payloadFill === this.payload.length) {
        const type = String.fromCharCode(this.header[0]);
        const payload = this.payload;
        this.payload = null;
        this.headerFill = 0;
        this.onFrame(type, payload);
      }
    }
    return true;
  }

  // Bytes of an unfinished frame are waiting.
  get partial() {
    return this.headerFill > 0 || this.payload !== null;
  }
}

function encodeFrame(type, payload) {
  const body = Buffer.isBuffer(payload) ? payload : Buffer.from(payload);
  const head = Buffer.alloc(HEADER);
  head[0] = type.charCodeAt(0);
  head.writeUInt32BE(body.length, 1);
  return Buffer.concat([head, body]);
}

module.exports = { FrameParser, encodeFrame, MAX_PAYLOAD };
