// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// One connected device: what it is, what it shows and what it wants from hostbridge.
// Its messages travel on its encrypted channel (device_channel.js) once that is open;
// the WebSocket carries only the hello, the WebRTC signalling and the pings.

const { MESSAGE_BACKLOG } = require('./device_limits');

const MAX_STREAM_WIDTH = 3840;
const MIN_SHOWN_WIDTH = 320;

// What each quality choice of the device asks of its stream: the widest picture, the most
// pictures a second, the most bits a second (0: what the network allows), and whether
// the stream is no wider than the picture is shown.
const QUALITY = {
  auto: { width: MAX_STREAM_WIDTH, fps: 240, bps: 0, shown: true },
  high: { width: MAX_STREAM_WIDTH, fps: 240, bps: 0, shown: false },
  medium: { width: 1920, fps: 30, bps: 6_000_000, shown: true },
  low: { width: 1280, fps: 20, bps: 1_500_000, shown: true },
};

class DeviceSession {
  constructor(ws, device, hello, address) {
    this.ws = ws;
    this.device = device.id;
    this.name = device.name;
    this.kind = device.kind || 'tablet';
    this.address = address;
    this.from = 'lan'; // or "internet": it came through the rendezvous
    this.relay = false; // its peer connections go through a TURN relay
    this.wsGone = false; // its WebSocket (through the rendezvous) ended while its channel goes on
    this.ice = null; // STUN/TURN for its peer connections over the internet (RendezvousLink.iceFor)
    this.id = 0; // the connection's number in the clients list
    this.mode = 'trackpad';
    this.w = 0;
    this.h = 0;
    this.dpr = 1;
    this.codec = 'h264';
    this.fps = 60; // the device's own refresh rate
    this.quality = 'auto'; // QUALITY's key
    this.space = 'text'; // an extra screen in the device's points ('text') or its pixels ('space')
    this.sound = hello.sound === true;
    this.curtain = false; // it asked for the curtain
    this.idle = hello.idle === true;
    this.side = 'right';
    this.wantsApps = false;
    this.needKey = true;
    this.dropped = 0;
    this.rtt = null;
    this.pingSentAt = 0;
    this.limits = null; // DeviceLimits, set by the hub
    this.toldTooMuch = false;
    this.toldDropped = false; // told that a message over its allowance was dropped
    this.onTooSlow = () => this.ws.terminate();
    this.shown = 0; // the picture's width on the device in its pixels ("shows"), 0 while unknown
    this.auth = null; // PeerAuth: signs the offers, checks the answers
    this.control = null; // the DeviceChannel being set up or open, with its offer and rtcOpen nonce
    this.channel = null; // the open DeviceChannel
    this.split = (data) => [data]; // splitMessage of channel_frames.mjs
    this.joiner = null;
    this.pending = []; // messages for the device until its channel opens
    this.pendingBytes = 0;
    this.setMode(hello);
  }

  get viewing() {
    return this.mode === 'screen' || this.mode === 'extend';
  }

  // From "hello" or "mode": only the members given change.
  setMode({ mode, w, h, dpr, codec, fps, quality, space }) {
    if (mode) this.mode = mode;
    if (w !== undefined) this.w = w;
    if (h !== undefined) this.h = h;
    if (dpr !== undefined) this.dpr = Math.min(Math.max(dpr, 0.5), 4);
    if (codec) this.codec = codec;
    if (fps) this.fps = fps;
    if (quality) this.quality = quality;
    if (space) this.space = space;
  }

  // The most bits a second its quality choice allows, 0 for no limit of its own.
  get maxBps() {
    return QUALITY[this.quality].bps;
  }

  // From "shows": gives whether the stream should change for it. Small changes (a few
  // percent, such as a bar appearing) keep the stream as it is.
  setShown({ w }) {
    const width = Math.max(MIN_SHOWN_WIDTH, Math.ceil(w / 32) * 32);
    if (this.shown && Math.abs(width - this.shown) / this.shown < 0.08) return false;
    this.shown = width;
    return this.viewing;
  }

  pixels() {
    return { w: Math.round(this.w * this.dpr), h: Math.round(this.h * this.dpr) };
  }

  clientFields() {
    const { w, h } = this.pixels();
    return {
      device: this.device, name: this.name, kind: this.kind, from: this.from, relay: this.relay,
      idle: this.idle, screen: this.viewing, extend: this.mode === 'extend', side: this.side, w, h,
    };
  }

  // The stream this device's screen asks for: its own width in pixels and refresh rate,
  // video when it can decode it (JPEG pictures are too heavy for more than 30 a second).
  streamCommand(display, codec = this.codec) {
    // As wide as the picture really is on the device (a portrait phone shows a wide
    // screen in its short side), never wider than its screen.
    const quality = QUALITY[this.quality];
    const screenWidth = this.pixels().w || 1280;
    const width = Math.min(this.shown && quality.shown ? Math.min(this.shown, screenWidth) : screenWidth, quality.width);
    const fps = Math.min(codec === 'jpeg' ? Math.min(this.fps, 30) : this.fps, quality.fps);
    return { t: 'stream', on: true, d: display, codec, w: width, fps, cur: true };
  }

  // An extra screen of exactly the device's size, on the side chosen on the computer: in its
  // points (larger text, sharp where screens have a scale: its own pixels per point where
  // the computer can), or one screen pixel for each of its pixels (more space).
  fitCommand() {
    if (this.space === 'space') {
      const { w, h } = this.pixels();
      const pw = Math.max(w, 2);
      const ph = Math.max(h, 2);
      return { t: 'fit', aspect: pw / ph, width: pw, pixels: pw, vw: pw, vh: ph, exact: true, extend: true, side: this.side, retina: false };
    }
    const w = Math.max(this.w, 2);
    const h = Math.max(this.h, 2);
    return {
      t: 'fit', aspect: w / h, width: w, pixels: this.pixels().w, vw: w, vh: h,
      exact: true, extend: true, side: this.side, retina: this.dpr >= 1.5, scale: this.dpr,
    };
  }

  // A device message, on the channel; kept until the channel opens.
  sendText(text) {
    if (this.ws.readyState !== 1 && !this.wsGone) return;
    // A device that stops reading is let go rather than queued for without end.
    if (this.backlog + this.pendingBytes + text.length > MESSAGE_BACKLOG) {
      this.onTooSlow();
      return;
    }
    if (!this.channel) {
      this.pending.push(text);
      this.pendingBytes += text.length;
      return;
    }
    for (const piece of this.split(text)) this.channel.send(piece);
  }

  sendJSON(message) {
    this.sendText(JSON.stringify(message));
  }

  // A picture or sound frame (type letter and payload): only on an open channel, never kept.
  sendFrame(frame) {
    if (!this.channel) return false;
    for (const piece of this.split(frame)) this.channel.send(piece);
    return true;
  }

  // Bytes the channel has not sent yet.
  get backlog() {
    return this.channel ? this.channel.bufferedAmount : 0;
  }

  // The device learns that this side is open too ("ready"), then gets what was held back.
  channelOpened(channel) {
    this.channel = channel;
    channel.send(JSON.stringify({ t: 'ready' }));
    const pending = this.pending;
    this.pending = [];
    this.pendingBytes = 0;
    for (const text of pending) this.sendText(text);
  }

  // Signalling, the welcome and the pings' results: on the WebSocket.
  sendSignal(message) {
    if (this.ws.readyState !== 1) return;
    // Over the internet the device needs the same STUN and TURN servers to reach this side.
    if (message.t === 'rtcOffer' && this.ice) message = { ...message, ice: this.ice.device };
    this.ws.send(JSON.stringify(message));
  }
}

module.exports = { DeviceSession };
