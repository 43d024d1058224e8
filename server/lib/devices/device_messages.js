// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What a device may send. Every message is checked against this table and
// rebuilt from the checked members only; anything else is refused, so nothing a
// device sends reaches hostbridge unchecked.

const BUTTONS = ['left', 'right', 'middle'];
const MODIFIERS = ['cmd', 'alt', 'ctrl', 'shift', 'super'];
const QUALITIES = ['auto', 'high', 'medium', 'low'];
const SPACES = ['text', 'space'];
const MAX_CLIP_BYTES = 200_000;

const number = { check: (v) => typeof v === 'number' && Number.isFinite(v) };
const integer = (lo, hi) => ({ check: (v) => Number.isSafeInteger(v) && v >= lo && v <= hi });
const boolean = { check: (v) => typeof v === 'boolean' };
const text = (min, max) => ({ check: (v) => typeof v === 'string' && v.length >= min && v.length <= max });
const oneOf = (values) => ({ check: (v) => values.includes(v) });
const texts = (maxItems, maxLength) => ({
  check: (v) => Array.isArray(v) && v.length <= maxItems && v.every((s) => typeof s === 'string' && s.length <= maxLength),
});
const modifiers = { check: (v) => Array.isArray(v) && v.length <= MODIFIERS.length && v.every((m) => MODIFIERS.includes(m)) };
const clipText = { check: (v) => typeof v === 'string' && v.length > 0 && Buffer.byteLength(v) <= MAX_CLIP_BYTES };

const nonce = { check: (v) => typeof v === 'string' && /^[A-Za-z0-9_-]{16,64}$/.test(v) };
const peerId = integer(1, 2 ** 31);

const COUNTED = 2 ** 53;
const seq = integer(-COUNTED, COUNTED);
const req = (type) => ({ ...type, required: true });

// Commands passed on to hostbridge as they are (after the check).
const COMMANDS = {
  move: { dx: req(number), dy: req(number), q: seq, o: seq },
  moveTo: { x: req(number), y: req(number), q: seq, o: seq },
  down: { b: oneOf(BUTTONS), n: integer(1, 3), mods: modifiers },
  up: { b: oneOf(BUTTONS) },
  click: { b: oneOf(BUTTONS), mods: modifiers },
  scroll: { dx: number, dy: number, p: integer(0, 65535), m: integer(0, 65535) },
  gesture: { k: req(oneOf(['zoom', 'rotate', 'smartzoom'])), p: integer(0, 65535), v: number },
  dock: { k: req(oneOf(['mission', 'appexpose', 'desktop', 'apps'])) },
  text: { s: req(text(1, 10_000)) },
  key: { k: req(text(1, 32)), mods: modifiers, n: integer(1, 200) },
  media: { k: req(oneOf(['volup', 'voldown', 'brightup', 'brightdown', 'mute', 'play', 'next', 'prev'])) },
  probe: { white: boolean, hide: boolean },
  keyframe: {},
  displays: {},
  apps: { px: integer(0, 256), have: texts(1000, 255) },
  allapps: { px: integer(0, 256), have: texts(5000, 255) },
  open: { id: req(text(1, 255)) },
  quit: { id: req(text(1, 255)) },
  hide: { id: req(text(1, 255)) },
  clip: { s: req(clipText) },
};

// Messages for the server itself: how the device wants to be served.
const OWN = {
  hello: {
    device: req(text(1, 64)), nonce: req(text(43, 43)), proof: req(text(86, 86)),
    mode: oneOf(['trackpad', 'screen', 'extend']), w: integer(0, 100000), h: integer(0, 100000), dpr: number,
    codec: oneOf(['h264', 'jpeg']), fps: integer(1, 240), sound: boolean, idle: boolean,
    quality: oneOf(QUALITIES), space: oneOf(SPACES), protocol: integer(1, 1000),
  },
  mode: {
    mode: req(oneOf(['trackpad', 'screen', 'extend'])), w: integer(0, 100000), h: integer(0, 100000), dpr: number,
    codec: oneOf(['h264', 'jpeg']), fps: integer(1, 240),
    // The picture's quality chosen on the device; an extra screen's size: larger text or more space.
    quality: oneOf(QUALITIES), space: oneOf(SPACES),
  },
  view: { d: req(integer(0, 4294967295)) },
  sound: { on: req(boolean) },
  idle: { on: req(boolean) },
  // The device asks for the curtain over this computer's displays while it shows the screen.
  curtain: { on: req(boolean) },
  // The picture's size on the device's screen in its pixels (zoom included): the stream's width follows it.
  shows: { w: req(integer(0, 100000)), h: integer(0, 100000) },
  // WebRTC signalling (lib/media/relay.js, device_channel.js): nonces are fresh per exchange and signed with the fingerprints.
  // "control": the device's encrypted channel for every other message; "media" (the default): pictures and sound.
  rtcOpen: { nonce: req(nonce), kind: oneOf(['media', 'control']), profile: oneOf(['high', 'main', 'baseline']) },
  // proof: the device's signature over the exchange and both fingerprints (peer_auth.js).
  rtcAnswer: { pc: req(peerId), sdp: req(text(1, 65536)), nonce: req(nonce), proof: req(text(86, 86)) },
  rtcCandidate: { pc: req(peerId), c: req(text(0, 1024)), mid: text(0, 64) },
  rtcClose: { pc: req(integer(0, 2 ** 31)), why: text(0, 200) },
};

// Gives { own: true|false, message } for an acceptable message, or { error } saying why not.
function readDeviceMessage(raw) {
  let value;
  try {
    value = JSON.parse(raw);
  } catch {
    return { error: 'not JSON' };
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return { error: 'not an object' };
  const name = value.t;
  if (typeof name !== 'string') return { error: 'no "t"' };
  const own = Object.hasOwn(OWN, name);
  const schema = own ? OWN[name] : Object.hasOwn(COMMANDS, name) ? COMMANDS[name] : null;
  // Reasons never repeat what the device sent: they end up in the server's lines.
  if (!schema) return { error: 'an unknown message' };
  const message = { t: name };
  for (const [key, member] of Object.entries(value)) {
    if (key === 't') continue;
    if (!Object.hasOwn(schema, key)) return { error: `"${name}" with an unknown member` };
    if (!schema[key].check(member)) return { error: `"${name}" has a bad "${key}"` };
    message[key] = member;
  }
  for (const [key, member] of Object.entries(schema)) {
    if (member.required && !Object.hasOwn(message, key)) return { error: `"${name}" needs "${key}"` };
  }
  return { own, message };
}

module.exports = { readDeviceMessage, COMMANDS, OWN, MAX_CLIP_BYTES };
