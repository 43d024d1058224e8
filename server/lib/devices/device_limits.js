// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What one device may ask of the server and of hostbridge: a device that floods
// (the clipboard, text to type, anything) is slowed to a fair share, and one that
// stops reading is let go, so no device makes the server's memory grow without end.

// Everything a device sends, in bytes as received: plenty for pointer moves at 240 Hz
// and a few large clipboard texts, not for a flood.
const INBOUND = { capacity: 2 * 1024 * 1024, perSecond: 1024 * 1024 };
// Characters (and key presses) to type: a generous paste at once, then about as fast
// as a desktop types them.
const TYPING = { capacity: 20_000, perSecond: 250 };
// hostbridge's input that it has not read yet: beyond this, devices' commands are dropped
// until it catches up.
const HOSTBRIDGE_BACKLOG = 1024 * 1024;
// Peer connections a device may ask for (its channel and its pictures together) in a window.
const OPENS = { limit: 4, windowMs: 10_000 };
// Messages (not pictures or sound, which skip ahead by themselves) a device has not read yet.
const MESSAGE_BACKLOG = 16 * 1024 * 1024;

// A bucket that holds up to `capacity` and refills `perSecond`.
class Allowance {
  constructor({ capacity, perSecond }, now) {
    this.capacity = capacity;
    this.perSecond = perSecond;
    this.now = now;
    this.level = capacity;
    this.at = now();
  }

  take(amount) {
    const now = this.now();
    this.level = Math.min(this.capacity, this.level + ((now - this.at) / 1000) * this.perSecond);
    this.at = now;
    if (amount > this.level) return false;
    this.level -= amount;
    return true;
  }
}

function typingAmount(command) {
  if (command.t === 'text') return command.s.length;
  if (command.t === 'key') return command.n || 1;
  return 0;
}

class DeviceLimits {
  constructor(now = () => Date.now()) {
    this.inbound = new Allowance(INBOUND, now);
    this.typing = new Allowance(TYPING, now);
    this.typed = false; // sent text or keys that hostbridge may still be typing
    this.now = now;
    this.opens = []; // when it asked for a peer connection lately
  }

  // Whether the device may ask for one more peer connection now (it counts when it may).
  mayOpen() {
    const now = this.now();
    this.opens = this.opens.filter((at) => now - at < OPENS.windowMs);
    if (this.opens.length >= OPENS.limit) return false;
    this.opens.push(now);
    return true;
  }

  // Whether a message of this many bytes may be read at all.
  admit(bytes) {
    return this.inbound.take(bytes);
  }

  // Why this command may not go to hostbridge now, or '' when it may.
  refusal(command, hostbridgeBacklog) {
    if (hostbridgeBacklog > HOSTBRIDGE_BACKLOG) return 'hostbridge is behind';
    const typing = typingAmount(command);
    if (typing > 0) {
      if (!this.typing.take(typing)) return 'too much to type';
      this.typed = true;
    }
    return '';
  }
}

module.exports = { DeviceLimits, Allowance, INBOUND, TYPING, OPENS, HOSTBRIDGE_BACKLOG, MESSAGE_BACKLOG };
