// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The device hub alone, in this process and on a virtual clock: real stored data, keys
// and clients list; a stand-in hostbridge that records what it is told; stand-in channels
// and media connections that offer, take answers and open as the library's do (a turn of
// the clock later); sockets that are plain objects. For the hub's tests and its fuzz target.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { EventEmitter } = require('node:events');
const { pathToFileURL } = require('node:url');
const { DeviceHub } = require('../../lib/devices/device_hub');
const { HostData } = require('../../lib/host_data');
const { DataStore } = require('../../lib/data_store');
const { Clients } = require('../../lib/clients');
const { Output } = require('../../lib/output');
const { fingerprintOf } = require('../../lib/media/sdp');
const { virtualTime } = require('./virtual_time');

const APP = path.join(__dirname, '..', '..', 'web', 'app');
const modules = Promise.all([
  import(pathToFileURL(path.join(APP, 'link_crypto.mjs')).href),
  import(pathToFileURL(path.join(APP, 'channel_frames.mjs')).href),
]);

function sdpWith(print) {
  return `v=0\r\na=fingerprint:sha-256 ${print}\r\n`;
}

function randomPrint(L) {
  return [...L.randomBytes(32)].map((b) => b.toString(16).padStart(2, '0').toUpperCase()).join(':');
}

// A WebSocket as the hub sees one. close() asks, and the close comes when the rig settles;
// terminate() ends it at once, as ws does.
class RigSocket extends EventEmitter {
  constructor(rig) {
    super();
    this.rig = rig;
    this.readyState = 1;
    this.sent = [];
    this.closedWith = null;
  }

  send(data) {
    if (this.readyState !== 1) return;
    this.sent.push(JSON.parse(data));
  }

  close(code, reason) {
    if (this.readyState !== 1) return;
    this.readyState = 2;
    this.closedWith = { code, reason };
    this.rig.closing.add(this);
  }

  terminate() {
    if (this.readyState === 3) return;
    this.readyState = 3;
    this.rig.closing.delete(this);
    this.emit('close', this.closedWith ? this.closedWith.code : 1006);
  }

  ping() {
    if (this.readyState === 1) this.rig.time.timers.setTimeout(() => this.emit('pong'), 1);
  }

  // A message from the device.
  deliver(data, binary = false) {
    if (this.readyState !== 1) return;
    this.emit('message', Buffer.isBuffer(data) ? data : Buffer.from(data), binary);
  }

  of(t) {
    return this.sent.filter((m) => m.t === t);
  }
}

class HubRig {
  static async make(options) {
    const [L, F] = await modules;
    return new HubRig(L, F, options);
  }

  constructor(L, F, { hubOptions = {} } = {}) {
    this.L = L;
    this.F = F;
    this.time = virtualTime();
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-hub-'));
    this.lines = [];
    this.closing = new Set();
    this.channels = [];
    this.peers = [];
    const output = new Output((line) => this.lines.push(line));
    const data = new HostData(new DataStore(this.dir), { report: (l) => output.line(l) });
    const hostbridge = new EventEmitter();
    hostbridge.sent = [];
    hostbridge.backlog = 0;
    hostbridge.fail = null; // a command type whose sending throws
    hostbridge.send = (command) => {
      if (hostbridge.fail && command.t === hostbridge.fail) throw new Error('refused by the rig');
      hostbridge.sent.push(command);
      return true;
    };
    this.hostbridge = hostbridge;
    const secretKey = new Uint8Array(data.computerSecretKey);
    const computer = { secretKey, publicKey: L.publicKeyOf(secretKey) };
    this.computer = computer;
    this.host = {
      data, output, hostbridge, clients: new Clients(output, { now: this.time.now }),
      shownName: () => 'Rig', config: { version: '1.0.0' }, linkCrypto: L, channelFrames: F, computerKey: () => computer,
    };
    this.hub = new DeviceHub(this.host, {
      timers: this.time.timers,
      now: this.time.now,
      makeChannel: (options) => this.channel(options),
      makePeer: (options) => this.peer(options),
      ...hubOptions,
    });
    this.hub.attach(new EventEmitter());
  }

  // A stand-in for DeviceChannel: offers a turn later, opens a turn after a good answer.
  channel({ id, events }) {
    const { L, time } = this;
    const channel = {
      id, events, closed: false, isOpen: false, sentData: [], bufferedAmount: 0,
      answer(sdp) {
        if (channel.closed) return;
        if (!fingerprintOf(sdp)) throw new Error('the answer has no DTLS fingerprint');
        time.timers.setTimeout(() => {
          if (channel.closed) return;
          channel.isOpen = true;
          events.open();
        }, 1);
      },
      addCandidate() {},
      send(data) {
        if (!channel.isOpen || channel.closed) return false;
        channel.sentData.push(data);
        return true;
      },
      close() {
        if (channel.closed) return;
        channel.closed = true;
        channel.isOpen = false;
        events.closed();
      },
    };
    time.timers.setTimeout(() => {
      if (!channel.closed) events.signal({ t: 'rtcOffer', pc: id, sdp: sdpWith(randomPrint(L)), nonce: 'c'.repeat(22), kind: 'control' });
    }, 1);
    this.channels.push(channel);
    return channel;
  }

  // A stand-in for DevicePeer.
  peer(options) {
    const { L, time } = this;
    const peer = {
      ...options, state: 'new', closed: false, videoSsrc: 1000 + options.id, sent: { video: 0, audio: 0, key: 0 },
      answer(sdp) {
        if (peer.closed) return;
        if (!fingerprintOf(sdp)) throw new Error('the answer has no DTLS fingerprint');
        time.timers.setTimeout(() => {
          if (peer.closed) return;
          peer.state = 'connected';
          options.events.state('connected');
          options.events.open('video');
          options.events.open('audio');
        }, 1);
      },
      addCandidate() {},
      sendVideo() { return !peer.closed; },
      sendAudio() { return !peer.closed; },
      close() { peer.closed = true; },
    };
    time.timers.setTimeout(() => {
      if (!peer.closed) options.events.signal({ t: 'rtcOffer', pc: options.id, sdp: sdpWith(randomPrint(L)), nonce: 'm'.repeat(22) });
    }, 1);
    this.peers.push(peer);
    return peer;
  }

  // A key frame of a High profile stream, as hostbridge sends it: the relay learns the stream's profile.
  keyFrame() {
    const start = Buffer.from([0, 0, 0, 1]);
    const nal = (...bytes) => Buffer.concat([start, Buffer.from(bytes)]);
    const payload = Buffer.concat([Buffer.from([1, 3]), nal(0x67, 0x64, 0x00, 0x2a, 0xac, 0xd9, 0x40, 0x78), nal(0x68, 0xeb, 0xe3, 0xcb), nal(0x65, 0x88, 0x84, 0x00, 0x33)]);
    this.hostbridge.emit('frame', 'V', payload);
  }

  // A linked device: its id and signing key.
  link(name = 'Tablet') {
    const key = this.L.newSigningKey();
    const device = this.host.data.addDevice({ name, kind: 'tablet', w: 1024, h: 768, publicKey: this.L.toBase64url(key.publicKey), via: 'pin' });
    return { id: device.id, secretKey: key.secretKey, name };
  }

  // A new socket from `address`; its challenge is in socket.challenge.
  open(address = '10.0.0.1') {
    const ws = new RigSocket(this);
    this.hub.accept(ws, { address, from: 'lan' });
    const challenge = ws.of('challenge')[0];
    ws.challenge = challenge ? this.L.fromBase64url(challenge.nonce) : null;
    return ws;
  }

  helloText(device, ws, fields = {}) {
    const { L } = this;
    ws.device = device;
    ws.nonce = L.randomBytes(32);
    const proof = L.signHello('device', device.secretKey, device.id, ws.nonce, ws.challenge);
    return JSON.stringify({ t: 'hello', device: device.id, nonce: L.toBase64url(ws.nonce), proof: L.toBase64url(proof), mode: 'trackpad', ...fields });
  }

  // The device's signed answer to an offer it got on `ws` for its rtcOpen with `open`.
  answerText(ws, offer, open, { print = randomPrint(this.L), pc = offer.pc } = {}) {
    const { L } = this;
    const sdp = sdpWith(print);
    const nonce = 'a'.repeat(22);
    const fields = {
      device: ws.device.id, pc: offer.pc, open, offer: offer.nonce, answer: nonce, deviceNonce: ws.nonce, challenge: ws.challenge,
      computerPrint: fingerprintOf(offer.sdp), devicePrint: fingerprintOf(sdp),
    };
    const proof = L.signRtc('device', ws.device.secretKey, fields);
    return JSON.stringify({ t: 'rtcAnswer', pc, sdp, nonce, proof: L.toBase64url(proof) });
  }

  // Welcomed, with its channel open: gives the socket and its channel.
  connect(device, address = '10.0.0.1', helloFields = {}) {
    const ws = this.open(address);
    ws.deliver(this.helloText(device, ws, helloFields));
    const open = 'o'.repeat(22);
    ws.deliver(JSON.stringify({ t: 'rtcOpen', nonce: open, kind: 'control' }));
    this.advance(1);
    const offer = ws.of('rtcOffer').find((m) => m.kind === 'control');
    if (!offer) throw new Error(`no channel offer: ${JSON.stringify(ws.sent)} ${this.lines.join('\n')}`);
    ws.deliver(this.answerText(ws, offer, open));
    this.advance(1);
    ws.channel = this.channels.find((c) => c.id === offer.pc);
    return ws;
  }

  // A device message on the socket's channel, split as the page splits it.
  onChannel(ws, message) {
    const text = typeof message === 'string' ? message : JSON.stringify(message);
    for (const piece of this.F.splitMessage(text)) ws.channel.events.message(typeof piece === 'string' ? piece : Buffer.from(piece));
  }

  // What the socket's channel carried, JSON messages only.
  fromChannel(ws) {
    const joiner = new this.F.Joiner(64 * 1024 * 1024);
    const out = [];
    for (const data of ws.channel ? ws.channel.sentData : []) {
      const whole = joiner.take(typeof data === 'string' ? data : new Uint8Array(data));
      if (whole && whole.text !== undefined) out.push(JSON.parse(whole.text));
    }
    return out;
  }

  // Time passes; sockets asked to close do close.
  advance(ms) {
    this.time.advance(ms);
    for (const ws of [...this.closing]) ws.terminate();
  }

  end() {
    this.hub.close();
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { HubRig, RigSocket, sdpWith };
