// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The connected devices: one WebSocket each, on which the device proves itself by
// signing a fresh challenge with the key it made when it linked, and then sets up its
// encrypted channel (a WebRTC data channel, both fingerprints signed), which carries every
// other message. One hostbridge serves them all; the hub decides what it runs (stream,
// extra screen, sound, clipboard and focus watching) from what the devices want
// and the settings, and passes each device the frames it asked for.

const { WebSocketServer } = require('ws');
const { readDeviceMessage } = require('./device_messages');
const crypto = require('node:crypto');
const net = require('node:net');
const os = require('node:os');
const { DeviceSession } = require('./device_session');
const { DeviceLimits } = require('./device_limits');
const { MediaRelay } = require('../media/relay');
const { DeviceChannel } = require('./device_channel');
const { PeerAuth } = require('./peer_auth');

const PATH = '/api/ws';
// A device message on the channel, joined from its pieces.
const MAX_MESSAGE = 1024 * 1024;
// The WebSocket carries the hello and the signalling only: an answer's description is the largest.
const MAX_SIGNAL = 80 * 1024;
// What a hello needs; a larger first message is refused before it is read.
const MAX_HELLO = 4096;
// Sockets of one address that have not proved themselves yet.
const UNPROVED_PER_ADDRESS = 8;
// Stream restarts for mode changes: at most one per this many ms, the latest mode wins.
const STREAM_RESTART_MS = 250;

// Close codes and the texts the web application shows for them.
const CLOSE = {
  disconnected: [4000, 'Disconnected on the computer.'],
  unknown: [4001, 'This device is not linked with the computer any more. Link it again.'],
  protocol: [4002, 'The connection did not start properly.'],
  removed: [4003, 'This device was removed on the computer. Link it again.'],
  replaced: [4004, 'This device connected again in another window.'],
  slow: [4005, 'The connection could not keep up. It starts again.'],
  channel: [4006, 'The encrypted connection to the computer did not come up or ended. It starts again.'],
  fault: [4007, 'The computer could not handle a message from this device. It connects again.'],
  busy: [4008, 'Too many connections from this address are starting at once.'],
  stopping: [1001, 'Halvek is stopping on the computer.'],
  version: [4009, 'This page and Halvek on the computer speak different versions. Update Halvek on the computer, then load this page again.'],
};

// Frames a viewing device gets; the rest go by their own rules below.
const SCREEN_MESSAGES = new Set(['screen', 'cur', 'curimg', 'probed', 'focus', 'fitted', 'note']);
const VIDEO_BACKLOG = 4 * 1024 * 1024;
const SOUND_BACKLOG = 512 * 1024;

class DeviceHub {
  // host: { data, clients, hostbridge, output, shownName(), config }; presence: PresenceActions.
  constructor(host, {
    presence = null,
    timers = { setTimeout, clearTimeout, setInterval, clearInterval },
    now = () => Date.now(),
    pingIntervalMs = 2000,
    helloTimeoutMs = 10_000,
    channelTimeoutMs = 20_000,
    makeChannel = (options) => new DeviceChannel(options),
    makePeer = null,
    hostNames = () => [],
  } = {}) {
    this.host = host;
    this.presence = presence;
    this.timers = timers;
    this.now = now;
    this.pingIntervalMs = pingIntervalMs;
    this.helloTimeoutMs = helloTimeoutMs;
    this.channelTimeoutMs = channelTimeoutMs;
    this.makeChannel = makeChannel;
    this.hostNames = hostNames;
    this.unproved = new Map(); // address -> sockets that have not sent their hello
    this.streamSentAt = -Infinity;
    this.syncTimer = null;
    this.nextPc = 1; // peer numbers of channels and media connections alike
    this.sessions = new Set(); // authenticated sessions
    this.order = []; // sessions in the order they last chose a screen mode
    this.sent = {}; // the last command of each kind sent to hostbridge, as JSON
    this.fitted = false; // an extra screen was asked for and not yet given back
    this.view = 0; // the display the devices chose to view
    this.cache = { displays: null, status: null, screen: null, curimg: null, problem: null };
    this.dropped = 0;
    this.keyAskedAt = 0;
    this.wss = new WebSocketServer({ noServer: true, maxPayload: MAX_SIGNAL });
    this.pinger = null;
    // Pictures and sound over WebRTC for the devices that set up a peer connection.
    this.media = new MediaRelay({
      hostbridge: host.hostbridge, soundAllowed: () => this.host.data.settings.sound, changed: () => this.sync(), now, timers,
      nextId: () => this.nextPc++, makePeer, faulted: (session, err) => this.fault(session, session.ws, err),
      connected: (session) => this.notePath(session),
    });
  }

  attach(httpServer) {
    httpServer.on('upgrade', (req, socket, head) => {
      let path;
      try {
        path = new URL(req.url, 'http://localhost').pathname;
      } catch {
        path = '';
      }
      if (path !== PATH) {
        socket.destroy();
        return;
      }
      // Another site's page (or a name rebound to this address) gets no socket.
      if (!sameSite(req.headers, this.hostNames())) {
        socket.end('HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
        return;
      }
      this.wss.handleUpgrade(req, socket, head, (ws) => this.accept(ws, { address: req.socket.remoteAddress || '', from: 'lan' }));
    });
    const hb = this.host.hostbridge;
    hb.on('message', (message) => this.fromHostbridge(message));
    hb.on('frame', (type, payload) => { if (type !== 'M') this.relayBinary(type, payload); });
    hb.on('problem', (problem) => this.desktopProblem(problem));
    // A new hostbridge knows nothing of what the devices want: tell it again.
    hb.on('start', () => {
      this.sent = {};
      this.fitted = false;
      this.sync();
    });
    this.pinger = this.timers.setInterval(() => this.pingAll(), this.pingIntervalMs);
    if (this.pinger.unref) this.pinger.unref();
    this.media.attach();
  }

  // A new socket: it gets a fresh challenge and must answer it in its hello.
  // origin: where it comes from ({ address, from: "lan" or "internet" }); devices that come
  // through the rendezvous are sockets of lib/remote/forwarded_socket.js, served the same
  // (the upgrade's Origin and Host checks are the LAN listener's: they never pass it).
  accept(ws, origin) {
    const { address } = origin;
    let session = null;
    let proved = false;
    const unproved = this.unproved.get(address) || 0;
    if (unproved >= UNPROVED_PER_ADDRESS) {
      close(ws, CLOSE.busy);
      ws.terminate();
      return;
    }
    this.unproved.set(address, unproved + 1);
    const settle = () => {
      if (proved) return;
      proved = true;
      const left = (this.unproved.get(address) || 1) - 1;
      if (left > 0) this.unproved.set(address, left);
      else this.unproved.delete(address);
    };
    const challenge = crypto.randomBytes(32);
    ws.send(JSON.stringify({ t: 'challenge', nonce: challenge.toString('base64url') }));
    // A socket that does not prove itself in time is cut, not asked to close and waited for.
    const helloTimer = this.timers.setTimeout(() => {
      close(ws, CLOSE.protocol);
      ws.terminate();
    }, this.helloTimeoutMs);
    ws.on('error', () => { /* the close that follows ends it */ });
    ws.on('message', (data, isBinary) => {
      try {
        if (!session) {
          if (proved) return; // refused already, closing
          this.timers.clearTimeout(helloTimer);
          settle();
          session = this.hello(ws, data, isBinary, origin, challenge);
          return;
        }
        this.fromSocket(session, data, isBinary);
      } catch (err) {
        this.fault(session, ws, err);
      }
    });
    ws.on('close', () => {
      this.timers.clearTimeout(helloTimer);
      settle();
      if (!session) return;
      // Over the internet the WebSocket runs through the rendezvous, the channel does not:
      // a rendezvous that goes away leaves the session going on its channel.
      if (session.from === 'internet' && session.channel && this.sessions.has(session)) {
        session.wsGone = true;
        return;
      }
      this.leave(session);
    });
  }

  // The first message: a hello of a few KB at most, read only then.
  hello(ws, data, isBinary, origin, challenge) {
    const read = !isBinary && data.length <= MAX_HELLO ? readDeviceMessage(data.toString('utf8')) : { error: 'not a hello' };
    if (read.error || read.message.t !== 'hello') {
      close(ws, CLOSE.protocol);
      return null;
    }
    return this.welcome(ws, read.message, origin, challenge);
  }

  fromSocket(session, data, isBinary) {
    if (isBinary) {
      this.drop(session, 'binary message');
      return;
    }
    if (!this.sessions.has(session)) return; // it left already (removed, replaced)
    if (!session.limits.admit(data.length)) {
      this.drop(session, 'more than its share');
      return;
    }
    const read = readDeviceMessage(data.toString('utf8'));
    if (read.error) {
      this.drop(session, read.error);
      return;
    }
    // Only the signalling travels in the clear; everything else must come encrypted.
    if (MediaRelay.handles(read.message.t)) this.onSignal(session, read.message);
    else this.drop(session, 'a device message outside its encrypted channel');
  }

  // Handling one device's message went wrong: that device is closed with a reason, the
  // server goes on. The line names the place in the code, never what the device sent.
  fault(session, ws, err) {
    const where = String((err && err.stack) || '').split('\n').find((l) => /\.js:\d+/.test(l)) || '';
    const place = (/([\w.]+\.js:\d+)/.exec(where) || [])[1] || 'unknown place';
    const name = (err && err.name) || 'Error';
    this.host.output.line(`Closed connection ${session ? session.id : '(not yet welcomed)'} after an error in handling its message (${name} at ${place}).`);
    close(ws, CLOSE.fault);
    if (!session) return;
    try {
      this.leave(session);
    } catch { /* what is left of it goes with the socket */ }
  }

  // A message (or piece of one) on the device's encrypted channel.
  fromChannel(session, data) {
    if (!this.sessions.has(session)) return;
    if (!session.limits.admit(typeof data === 'string' ? Buffer.byteLength(data) : data.length)) {
      // Over its allowance: the whole message goes, the pieces already joined and those still
      // to come, so that the next message arrives whole. The device learns it once per burst.
      session.joiner.discard(data);
      this.drop(session, 'more than its share');
      if (!session.toldDropped) {
        session.toldDropped = true;
        session.sendJSON({ t: 'error', code: 'dropped', msg: 'Too much at once: a message from this device was dropped. Send it again in a moment.' });
      }
      return;
    }
    const whole = session.joiner.take(data);
    if (!whole) return;
    if (whole.error || whole.text === undefined) {
      this.drop(session, whole.error || 'binary message');
      return;
    }
    session.toldDropped = false;
    const read = readDeviceMessage(whole.text);
    if (read.error) {
      this.drop(session, read.error);
      return;
    }
    if (read.message.t === 'hello' || MediaRelay.handles(read.message.t)) {
      this.drop(session, `"${read.message.t}" on the channel`);
      return;
    }
    if (read.own) this.onOwn(session, read.message);
    else this.onCommand(session, read.message);
  }

  onSignal(session, message) {
    if (message.t === 'rtcOpen' && !session.limits.mayOpen()) {
      this.drop(session, 'too many peer connections asked for');
      return;
    }
    const control = session.control;
    if (message.t === 'rtcOpen' && message.kind === 'control') {
      if (session.channel) {
        this.drop(session, 'a second channel');
        return;
      }
      this.openChannel(session, message.nonce);
      return;
    }
    if (control && message.pc === control.channel.id) {
      const why = this.toChannel(session, control, message);
      if (why) this.drop(session, why);
      return;
    }
    if (message.t === 'rtcOpen' && !session.channel) {
      this.drop(session, 'pictures asked for before the channel');
      return;
    }
    if (message.t === 'rtcOpen' && session.from === 'internet' && this.host.remote) {
      // Asked again while it had one: that one lost its way, the next one takes the relay.
      if (this.media.carriesVideo(session)) this.host.remote.troubleWith(session.device);
      session.ice = this.host.remote.iceFor(session.device);
    }
    const why = this.media.fromDevice(session, message);
    if (why) this.drop(session, why);
  }

  // The device's encrypted channel: offered signed, answered signed, then every message goes on it.
  openChannel(session, open) {
    if (session.control) this.closeChannel(session);
    const control = { channel: null, offer: null, answered: false, open };
    session.control = control;
    const current = () => session.control === control && this.sessions.has(session);
    try {
      control.channel = this.makeChannel({
        id: this.nextPc++,
        ice: session.ice,
        events: this.media.guarded(session, {
          signal: (offer) => {
            if (!current()) return;
            control.offer = session.auth.signOffer(offer, open);
            session.sendSignal(control.offer);
          },
          open: () => {
            if (!current()) return;
            this.timers.clearTimeout(session.channelTimer);
            session.channelOpened(control.channel);
            this.notePath(session);
          },
          message: (data) => {
            if (current()) this.fromChannel(session, data);
          },
          closed: () => {
            if (!current()) return;
            session.control = null;
            // Nothing reaches the device any more, or a channel that failed while coming up
            // never will: it connects again at once and sets up a new one (rather than waiting
            // for the channel's deadline).
            this.endSession(session, CLOSE.channel);
          },
        }),
      });
    } catch {
      session.control = null;
      this.host.output.line(`Connection ${session.id} could not get an encrypted channel.`);
    }
  }

  toChannel(session, control, message) {
    if (message.t === 'rtcCandidate') {
      control.channel.addCandidate(message.c, message.mid);
      return null;
    }
    if (message.t === 'rtcClose') {
      this.closeChannel(session);
      return null;
    }
    if (message.t !== 'rtcAnswer' || !control.offer) return 'an unexpected channel message';
    if (control.answered) return 'a second answer';
    control.answered = true;
    if (!session.auth.checkAnswer(message, control.offer, control.open)) {
      this.closeChannel(session);
      session.sendSignal({ t: 'rtcClose', pc: message.pc, why: 'signature' });
      return 'an answer whose signature does not check';
    }
    try {
      control.channel.answer(message.sdp);
    } catch {
      this.closeChannel(session);
      return 'an answer the peer connection refused';
    }
    return null;
  }

  closeChannel(session) {
    const control = session.control;
    session.control = null;
    if (control && control.channel) control.channel.close();
    if (session.channel && (!control || session.channel === control.channel)) session.channel = null;
  }

  endSession(session, reason) {
    close(session.ws, reason);
    this.leave(session);
  }

  welcome(ws, hello, origin, challenge) {
    const { data, clients, output } = this.host;
    const L = this.host.linkCrypto;
    const device = data.device(hello.device);
    const publicKey = device && L.fromBase64url(device.publicKey || '');
    const deviceNonce = L.fromBase64url(hello.nonce);
    const proof = L.fromBase64url(hello.proof);
    // Devices linked with a bearer token before keys existed cannot prove themselves: they link again.
    if (!publicKey || publicKey.length !== 32 || !deviceNonce || !proof
        || !L.checkHello('device', publicKey, device.id, deviceNonce, challenge, proof)) {
      // Only a device that is not linked at all is told so in words it can check and forget
      // its key on; a hello that does not check (changed on the way, perhaps) gets a bare close.
      if (!device && deviceNonce) this.refuse(ws, hello.device, deviceNonce, challenge, 'unknown');
      close(ws, CLOSE.unknown);
      return null;
    }
    // A page and a computer of different versions say so rather than guess at each other.
    if (hello.protocol !== undefined && hello.protocol !== L.PROTOCOL) {
      close(ws, CLOSE.version);
      return null;
    }
    const remote = origin.from === 'internet' ? this.host.remote : null;
    for (const other of this.sessions) {
      if (other.device !== device.id) continue;
      // Back over the internet while the last connection still stood: that one had lost its way.
      if (remote && other.from === 'internet') remote.troubleWith(device.id);
      close(other.ws, CLOSE.replaced);
    }
    const session = new DeviceSession(ws, device, hello, origin.address);
    session.from = origin.from;
    session.ice = remote ? remote.iceFor(device.id) : null;
    const frames = this.host.channelFrames;
    session.split = frames.splitMessage;
    session.joiner = new frames.Joiner(MAX_MESSAGE);
    session.auth = new PeerAuth(L, {
      device: device.id, publicKey, computerSecretKey: this.host.computerKey().secretKey, deviceNonce, challenge,
    });
    session.channelTimer = this.timers.setTimeout(() => {
      if (!session.channel && this.sessions.has(session)) this.endSession(session, CLOSE.channel);
    }, this.channelTimeoutMs);
    session.side = device.side || 'right';
    session.limits = new DeviceLimits(this.now);
    session.onTooSlow = () => {
      this.host.output.line(`Connection ${session.id} could not keep up with its messages; it was closed.`);
      close(ws, CLOSE.slow);
      ws.terminate();
      this.leave(session);
    };
    this.sessions.add(session);
    if (session.viewing) this.order.push(session);
    session.id = clients.add(session.clientFields(), {
      // Gone at once, not when the device answers the close: nothing it still sends counts.
      close: () => {
        const removed = !this.host.data.device(device.id);
        if (removed) this.refuse(ws, device.id, deviceNonce, challenge, 'removed');
        close(ws, removed ? CLOSE.removed : CLOSE.disconnected);
        this.leave(session);
      },
      side: (side) => {
        session.side = side;
        this.sync();
      },
    });
    try {
      data.updateDevice(device.id, { seen: new Date(this.now()).toISOString() });
    } catch (err) {
      output.line(`Could not note when a device was last seen: ${err.message}`);
    }
    const settings = data.settings;
    // Every field of the welcome is the computer's word: signed as sent, with the hello's nonces.
    const welcome = {
      t: 'welcome',
      name: this.host.shownName(),
      connection: session.id,
      device: { id: device.id, name: device.name },
      settings: { clipboard: settings.clipboard, sound: settings.sound, curtain: settings.curtain },
      version: this.host.config.version,
      protocol: L.PROTOCOL,
      // The page names the modifier keys as this computer's keyboard does.
      platform: process.platform,
    };
    const signed = L.signConnection('welcome', this.host.computerKey().secretKey, device.id, deviceNonce, challenge, JSON.stringify(welcome));
    session.sendSignal({ ...welcome, proof: L.toBase64url(signed) });
    for (const key of ['problem', 'status', 'displays']) if (this.cache[key]) session.sendText(this.cache[key]);
    if (this.presence) this.presence.connected(this.sessions.size, session.from === 'internet');
    this.joinStream(session);
    return session;
  }

  // A refusal the device can check with the computer's key before it forgets its own.
  refuse(ws, deviceId, deviceNonce, challenge, why) {
    const L = this.host.linkCrypto;
    const proof = L.signConnection('refusal', this.host.computerKey().secretKey, deviceId, deviceNonce, challenge, why);
    try {
      ws.send(JSON.stringify({ t: 'refused', why, proof: L.toBase64url(proof) }));
    } catch { /* closing already */ }
  }

  leave(session) {
    if (!this.sessions.delete(session)) return;
    // Over the internet without ever getting its channel: the next try takes the relay.
    if (session.from === 'internet' && !session.channel && this.host.remote) this.host.remote.troubleWith(session.device);
    this.timers.clearTimeout(session.channelTimer);
    this.closeChannel(session);
    this.order = this.order.filter((s) => s !== session);
    this.media.leave(session);
    this.host.clients.remove(session.id);
    // Its text ends with it: nothing it queued is typed after it has gone.
    if (session.limits.typed) this.host.hostbridge.send({ t: 'untype' });
    try {
      this.host.data.updateDevice(session.device, { seen: new Date(this.now()).toISOString() });
    } catch { /* removed meanwhile, or the disk refused: nothing to keep */ }
    this.sync();
    if (this.presence) this.presence.left(this.sessions.size);
  }

  // Whether an internet device's connections go through a relay, read from its peer connections.
  notePath(session) {
    if (session.from !== 'internet' || !this.sessions.has(session)) return;
    const relay = Boolean((session.channel && session.channel.usesRelay()) || this.media.usesRelay(session));
    if (relay === session.relay) return;
    session.relay = relay;
    this.host.clients.update(session.id, { relay });
  }

  drop(session, why) {
    this.dropped += 1;
    if (!session) return;
    session.dropped += 1;
    // Once per connection is enough to see that a device sends nonsense.
    // The connection's number rather than the device's name: the application looks for
    // certain words anywhere in these lines, and a name is the device's to choose.
    if (session.dropped === 1) this.host.output.line(`Dropped a message from connection ${session.id}: ${why}.`);
  }

  onOwn(session, message) {
    switch (message.t) {
      case 'hello':
        this.drop(session, 'second hello');
        return;
      case 'mode': {
        session.setMode(message);
        this.order = this.order.filter((s) => s !== session);
        if (session.viewing) this.order.push(session);
        this.host.clients.update(session.id, session.clientFields());
        // The page starts a new picture with every mode: it needs a key frame either way.
        if (session.viewing) this.joinStream(session);
        else this.sync();
        // Its quality choice may allow fewer bits a second than the stream has now.
        this.media.adapt();
        return;
      }
      case 'view':
        this.view = message.d;
        this.sync();
        return;
      case 'sound':
        session.sound = message.on;
        this.sync();
        return;
      case 'curtain':
        session.curtain = message.on;
        this.host.clients.update(session.id, { curtain: session.curtain });
        this.sync();
        return;
      case 'idle':
        session.idle = message.on;
        this.host.clients.update(session.id, { idle: session.idle });
        if (!session.idle && session.viewing) this.joinStream(session);
        else this.sync();
        return;
      case 'shows':
        if (session.setShown(message)) this.sync();
        return;
      default:
        this.drop(session, `unexpected "${message.t}"`);
    }
  }

  onCommand(session, command) {
    const refused = session.limits.refusal(command, this.host.hostbridge.backlog);
    if (refused) {
      this.drop(session, refused);
      if (refused === 'too much to type' && !session.toldTooMuch) {
        session.toldTooMuch = true;
        session.sendJSON({ t: 'error', code: 'text', msg: 'Too much text at once: some of it was not typed. Send the rest a little later.' });
      }
      return;
    }
    if (command.t === 'text' || command.t === 'key') session.toldTooMuch = false;
    if (command.t === 'clip') {
      const clipboard = this.host.data.settings.clipboard;
      // Filtered by the setting, not malformed: nothing to report.
      if (clipboard !== 'both' && clipboard !== 'toMac') return;
    }
    if (command.t === 'apps' || command.t === 'allapps') session.wantsApps = true;
    if (command.t === 'keyframe') session.needKey = true;
    this.host.hostbridge.send(command);
  }

  // A device starts viewing: the stream may have to change for it, or it only needs
  // a key frame and what the others already know.
  joinStream(session) {
    const changed = this.sync();
    if (!session.viewing || session.idle) return;
    session.needKey = true;
    if (!changed.includes('stream')) {
      for (const key of ['screen', 'curimg']) if (this.cache[key]) session.sendText(this.cache[key]);
      if (this.streamOwner()) this.host.hostbridge.send({ t: 'keyframe' });
    }
  }

  streamOwner() {
    for (let i = this.order.length - 1; i >= 0; i--) {
      if (!this.order[i].idle) return this.order[i];
    }
    return null;
  }

  fitOwner() {
    for (let i = this.order.length - 1; i >= 0; i--) {
      if (this.order[i].mode === 'extend') return this.order[i];
    }
    return null;
  }

  // What hostbridge should be doing now, in the order the commands are sent.
  wanted() {
    const settings = this.host.data.settings;
    const sessions = [...this.sessions];
    const owner = this.streamOwner();
    const fitter = this.fitOwner();
    const commands = {};
    commands.clipwatch = { t: 'clipwatch', on: sessions.length > 0 && (settings.clipboard === 'both' || settings.clipboard === 'toTablet') };
    commands.focuswatch = { t: 'focuswatch', on: sessions.some((s) => s.mode === 'screen' && !s.idle) };
    commands.audio = { t: 'audio', on: settings.sound && sessions.some((s) => s.sound && !s.idle) };
    // Opus as well for the devices that take their sound over WebRTC.
    if (commands.audio.on && this.media.wantsOpus()) commands.audio.opus = true;
    // One stream for all: when any viewer can only show JPEG pictures, everyone gets those.
    const jpeg = sessions.some((s) => s.viewing && !s.idle && s.codec === 'jpeg');
    commands.stream = owner ? owner.streamCommand(fitter ? 0 : this.view, jpeg ? 'jpeg' : owner.codec) : { t: 'stream' };
    // Browsers that decode less than High over WebRTC get a stream they can take.
    const profile = this.media.profileFor();
    if (owner && !jpeg && profile !== 'high') commands.stream.profile = profile;
    if (fitter) commands.fit = fitter.fitCommand();
    else if (this.fitted) commands.fit = { t: 'fit', aspect: 0 };
    commands.curtain = { t: 'curtain', on: this.curtainWanted() };
    return commands;
  }

  // The curtain is up while a device shows the screen and it, or the setting, asks for it:
  // nobody is left in front of a black computer once the last such device stops or leaves.
  curtainWanted() {
    const always = this.host.data.settings.curtain;
    return [...this.sessions].some((s) => s.viewing && (always || s.curtain));
  }

  // Whether hostbridge was told to put the curtain up.
  get curtainOn() {
    return this.sent.curtain === JSON.stringify({ t: 'curtain', on: true });
  }

  // Sends the commands whose wanted form changed; gives their kinds. The stream restarts at
  // most once in STREAM_RESTART_MS: a change within that waits (with what follows it) and
  // goes as it stands then, so a burst of mode changes costs one restart.
  sync() {
    const changed = [];
    for (const [kind, command] of Object.entries(this.wanted())) {
      const text = JSON.stringify(command);
      if (this.sent[kind] === text) continue;
      // Nothing to stop in a fresh hostbridge.
      if (this.sent[kind] === undefined && isOff(command)) {
        this.sent[kind] = text;
        continue;
      }
      if (kind === 'stream' && this.sent.stream !== undefined) {
        const wait = this.streamSentAt + STREAM_RESTART_MS - this.now();
        if (wait > 0) {
          this.syncLater(wait);
          break;
        }
      }
      if (!this.host.hostbridge.send(command)) continue;
      this.sent[kind] = text;
      changed.push(kind);
      if (kind === 'fit') this.fitted = command.aspect > 0;
      if (kind === 'stream') {
        this.streamSentAt = this.now();
        this.cache.screen = null;
        for (const s of this.sessions) s.needKey = true;
      }
    }
    return changed;
  }

  syncLater(wait) {
    if (this.syncTimer) return;
    this.syncTimer = this.timers.setTimeout(() => {
      this.syncTimer = null;
      this.sync();
    }, wait);
    if (this.syncTimer.unref) this.syncTimer.unref();
  }

  // Devices learn that the computer cannot be controlled now; the next "status" says it can again.
  desktopProblem(problem) {
    if (!problem) {
      this.cache.problem = null;
      return;
    }
    this.cache.status = null;
    const msg = problem.kind === 'unavailable'
      ? 'The desktop of the computer is not available right now. Halvek keeps trying.'
      : 'Halvek cannot control the computer right now. Choose Restart Server in Halvek on the computer.';
    this.cache.problem = JSON.stringify({ t: 'error', code: 'desktop', msg });
    this.broadcast(this.cache.problem);
  }

  settingsChanged(keys) {
    const settings = this.host.data.settings;
    if (keys.some((k) => ['clipboard', 'sound', 'name', 'curtain'].includes(k))) {
      this.broadcast(JSON.stringify({ t: 'settings', clipboard: settings.clipboard, sound: settings.sound, curtain: settings.curtain, name: this.host.shownName() }));
    }
    this.sync();
  }

  broadcast(text, accepts = () => true) {
    for (const s of this.sessions) if (accepts(s)) s.sendText(text);
  }

  fromHostbridge(message) {
    const type = message.t;
    const text = () => JSON.stringify(message);
    if (type === 'status') {
      this.cache.status = text();
      this.broadcast(this.cache.status);
      return;
    }
    if (type === 'displays') {
      this.cache.displays = text();
      this.broadcast(this.cache.displays);
      return;
    }
    if (type === 'screen' || type === 'curimg') this.cache[type] = text();
    if (SCREEN_MESSAGES.has(type)) {
      this.broadcast(text(), (s) => s.viewing);
      return;
    }
    if (type === 'error') {
      const audio = message.code === 'audio';
      this.broadcast(text(), (s) => (audio ? s.sound : s.viewing || !String(message.code).startsWith('screen')));
      return;
    }
    if (type === 'audio') {
      this.broadcast(text(), (s) => s.sound);
      return;
    }
    if (type === 'clip') {
      const clipboard = this.host.data.settings.clipboard;
      if (clipboard === 'both' || clipboard === 'toTablet') this.broadcast(text());
      return;
    }
    if (type === 'apps' || type === 'allapps' || type === 'appicon') this.broadcast(text(), (s) => s.wantsApps);
    // Anything else ("probed" aside, covered above) is hostbridge's own business.
  }

  relayBinary(type, payload) {
    if (type === 'V' || type === 'J') {
      const key = type === 'J' || (payload.length > 0 && (payload[0] & 1) === 1);
      let frame = null;
      let lagging = false;
      for (const s of this.sessions) {
        if (!s.viewing || s.idle) continue;
        if (type === 'V' && this.media.carriesVideo(s)) continue;
        if (s.needKey && !key) continue;
        if (!s.channel) continue;
        if (s.backlog > VIDEO_BACKLOG) {
          // Too far behind: skip to the next key frame rather than queue without end.
          s.needKey = true;
          lagging = true;
          continue;
        }
        s.needKey = false;
        frame = frame || withType(type, payload);
        s.sendFrame(frame);
      }
      if (lagging && this.now() - this.keyAskedAt > 1000) {
        this.keyAskedAt = this.now();
        this.host.hostbridge.send({ t: 'keyframe' });
      }
      return;
    }
    if (type === 'A') {
      if (!this.host.data.settings.sound) return;
      let frame = null;
      for (const s of this.sessions) {
        if (!s.sound || s.idle || !s.channel || s.backlog > SOUND_BACKLOG || this.media.carriesSound(s)) continue;
        frame = frame || withType(type, payload);
        s.sendFrame(frame);
      }
    }
  }

  pingAll() {
    for (const s of this.sessions) {
      this.notePath(s);
      // A heartbeat on the channel: a page that stops hearing it knows its path is gone (a relay
      // restarted, a NAT forgot its mapping) well before its browser says so.
      if (s.channel) s.sendJSON({ t: 'alive' });
      // Without a WebSocket (the rendezvous went away) the heartbeat is all there is.
      if (s.wsGone) continue;
      if (s.pingSentAt && this.now() - s.pingSentAt > 3 * this.pingIntervalMs) {
        s.ws.terminate();
        continue;
      }
      if (s.pingSentAt) continue;
      s.pingSentAt = this.now();
      s.ws.once('pong', () => {
        s.rtt = this.now() - s.pingSentAt;
        s.pingSentAt = 0;
        this.host.clients.update(s.id, { rtt: s.rtt });
        s.sendSignal({ t: 'rtt', ms: s.rtt });
      });
      try {
        s.ws.ping();
      } catch { /* closing already */ }
    }
  }

  // Ends every connection (the server stops); devices will try again.
  close() {
    if (this.pinger) this.timers.clearInterval(this.pinger);
    this.pinger = null;
    if (this.syncTimer) this.timers.clearTimeout(this.syncTimer);
    this.syncTimer = null;
    this.media.close();
    for (const s of this.sessions) close(s.ws, CLOSE.stopping);
    for (const ws of this.wss.clients) ws.terminate();
    this.wss.close();
  }
}

function close(ws, [code, reason]) {
  try {
    ws.close(code, reason);
  } catch { /* already closed */ }
}

// No Origin (not a browser) or one naming the host asked for; a host that is an address,
// this computer's own name or a name it was told to answer to.
function sameSite(headers, extraNames) {
  const host = String(headers.host || '').toLowerCase();
  const name = hostName(host);
  if (!name) return false;
  const own = os.hostname().toLowerCase();
  const known = net.isIP(name) || name === 'localhost' || name === own || name === `${own}.local`
    || extraNames.some((n) => n.toLowerCase() === name);
  if (!known) return false;
  if (headers.origin === undefined) return true;
  try {
    return new URL(headers.origin).host.toLowerCase() === host;
  } catch {
    return false;
  }
}

// The name in a Host header, without its port or an IPv6 address's brackets.
function hostName(host) {
  const bracketed = /^\[([0-9a-f:.]+)\](?::\d+)?$/.exec(host);
  if (bracketed) return bracketed[1];
  const plain = /^([^:\s\/]+)(?::\d+)?$/.exec(host);
  return plain ? plain[1] : '';
}

function isOff(command) {
  if (command.t === 'stream') return command.on !== true;
  if (command.t === 'fit') return !(command.aspect > 0);
  return command.on === false;
}

function withType(type, payload) {
  const frame = Buffer.allocUnsafe(payload.length + 1);
  frame[0] = type.charCodeAt(0);
  payload.copy(frame, 1);
  return frame;
}

module.exports = { DeviceHub, CLOSE, PATH };
