// SPDX-License-Identifier: GPL-3.0-or-later
// Device messages on the encrypted data channel. A JSON message goes as one text
// message and a binary frame (its type letter, then its payload) as one binary message,
// as on the WebSocket. What is larger than a data channel takes everywhere (a big
// picture, a long copied text, an application list with icons) is split: binary pieces
// that start with "+" (more follows) or "." (the last), whose contents joined are the
// type letter and payload; JSON travels then as type "M" and its UTF-8 text.
// Shared by the page and the server.

// Every peer takes 64 KiB (libdatachannel's default when the other side says nothing).
export const PIECE = 64 * 1024;
const MORE = 0x2b; // '+'
const LAST = 0x2e; // '.'
const JSON_TYPE = 0x4d; // 'M'

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The messages to send for one JSON text or one binary frame (Uint8Array).
export function splitMessage(data) {
  const bytes = typeof data === 'string' ? null : data;
  if (bytes ? bytes.length <= PIECE : data.length * 3 <= PIECE) return [data];
  const whole = bytes || withType(JSON_TYPE, encoder.encode(data));
  if (!bytes && whole.length <= PIECE) return [data];
  const pieces = [];
  for (let at = 0; at < whole.length; at += PIECE - 1) {
    const part = whole.subarray(at, at + PIECE - 1);
    const piece = new Uint8Array(part.length + 1);
    piece[0] = at + PIECE - 1 >= whole.length ? LAST : MORE;
    piece.set(part, 1);
    pieces.push(piece);
  }
  return pieces;
}

function withType(type, payload) {
  const out = new Uint8Array(payload.length + 1);
  out[0] = type;
  out.set(payload, 1);
  return out;
}

// Puts pieces together again. take() gives null while a message is incomplete, else
// { text } or { type, payload }; { error } when the message grows beyond maxBytes.
export class Joiner {
  constructor(maxBytes) {
    this.maxBytes = maxBytes;
    this.parts = [];
    this.size = 0;
    this.skipping = false;
  }

  take(data) {
    if (typeof data === 'string') return this.parts.length ? this.reset('a text inside a split message') : { text: data };
    const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
    if (bytes.length === 0) return { error: 'an empty message' };
    const mark = bytes[0];
    if (mark !== MORE && mark !== LAST) {
      if (this.parts.length) return this.reset('a frame inside a split message');
      return { type: String.fromCharCode(mark), payload: bytes.subarray(1) };
    }
    this.size += bytes.length - 1;
    if (this.size > this.maxBytes || this.skipping) {
      // The rest of an oversized message is skipped up to its last piece.
      const first = !this.skipping;
      this.skipping = mark === MORE;
      this.parts = [];
      this.size = 0;
      return first ? { error: 'a message beyond the limit' } : null;
    }
    this.parts.push(bytes.subarray(1));
    if (mark === MORE) return null;
    const whole = new Uint8Array(this.size);
    let at = 0;
    for (const part of this.parts) {
      whole.set(part, at);
      at += part.length;
    }
    this.parts = [];
    this.size = 0;
    if (whole.length === 0) return { error: 'an empty message' };
    if (whole[0] === JSON_TYPE) return { text: decoder.decode(whole.subarray(1)) };
    return { type: String.fromCharCode(whole[0]), payload: whole.subarray(1) };
  }

  // A message or piece refused before it was read: the message it belongs to is dropped
  // whole, with what was joined of it and the pieces still to come.
  discard(data) {
    if (typeof data === 'string') return;
    const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
    const mark = bytes[0];
    if (mark !== MORE && mark !== LAST) return;
    this.parts = [];
    this.size = 0;
    this.skipping = mark === MORE;
  }

  reset(why) {
    this.parts = [];
    this.size = 0;
    this.skipping = false;
    return { error: why };
  }
}
