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
const { DeviceSession } = require('./device_session');
const { DeviceLimits } = require('./device_limits');
const { MediaRelay } = require('../media/relay');
const { DeviceChannel } = require('./device_channel');
const { PeerAuth } = require('./peer_auth');

const PATH = '/api/ws';
const MAX_MESSAGE = 1024 * 1024;

// Close codes and the texts the web application shows for them.
const CLOSE = {
  disconnected: [4000, 'Disconnected on the computer.'],
  unknown: [4001, 'This device is not linked with the computer any more. Link it again.'],
  protocol: [4002, 'The connection did not start properly.'],
  removed: [4003, 'This device was removed on the computer. Link it again.'],
  replaced: [4004, 'This device connected again in another window.'],
  slow: [4005, 'The connection could not keep up. It starts again.'],
  channel: [4006, 'The encrypted connection to the computer did not come up or ended. It starts again.'],
  stopping: [1001, 'Halvek is stopping on the computer.'],
  version: [4007, 'This page and Halvek on the computer speak different versions. Update Halvek on the computer, then load this page again.'],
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
  } = {}) {
    this.host = host;
    this.presence = presence;
    this.timers = timers;
    this.now = now;
    this.pingIntervalMs = pingIntervalMs;
    this.helloTimeoutMs = helloTimeoutMs;
    this.channelTimeoutMs = channelTimeoutMs;
    this.makeChannel = makeChannel;
    this.nextPc = 1; // peer numbers of channels and media connections alike
    this.sessions = new Set(); // authenticated sessions
    this.order = []; // sessions in the order they last chose a screen mode
    this.sent = {}; // the last command of each kind sent to hostbridge, as JSON
    this.fitted = false; // an extra screen was asked for and not yet given back
    this.view = 0; // the display the devices chose to view
    this.cache = { displays: null, status: null, screen: null, curimg: null, problem: null };
    this.dropped = 0;
    this.keyAskedAt = 0;
    this.wss = new WebSocketServer({ noServer: true, maxPayload: MAX_MESSAGE });
    this.pinger = null;
    // Pictures and sound over WebRTC for the devices that set up a peer connection.
    this.media = new MediaRelay({
      hostbridge: host.hostbridge, soundAllowed: () => this.host.data.settings.sound, changed: () => this.sync(), now, timers,
      nextId: () => this.nextPc++,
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

  // A new socket: it gets a fresh challenge and must answer it in its hello. origin: where
  // it comes from ({ address, from: "lan" or "internet" }); devices that come through the
  // rendezvous are sockets of lib/remote/forwarded_socket.js, served exactly the same.
  accept(ws, origin) {
    let session = null;
    const challenge = crypto.randomBytes(32);
    ws.send(JSON.stringify({ t: 'challenge', nonce: challenge.toString('base64url') }));
    const helloTimer = this.timers.setTimeout(() => close(ws, CLOSE.protocol), this.helloTimeoutMs);
    ws.on('error', () => { /* the close that follows ends it */ });
    ws.on('message', (data, isBinary) => {
      if (isBinary) {
        this.drop(session, 'binary message');
        return;
      }
      if (session && !this.sessions.has(session)) return; // it left already (removed, replaced)
      if (session && !session.limits.admit(data.length)) {
        this.drop(session, 'more than its share');
        return;
      }
      const read = readDeviceMessage(data.toString('utf8'));
      if (!session) {
        this.timers.clearTimeout(helloTimer);
        if (read.error || read.message.t !== 'hello') {
          close(ws, CLOSE.protocol);
          return;
        }
        session = this.welcome(ws, read.message, origin, challenge);
        return;
      }
      if (read.error) {
        this.drop(session, read.error);
        return;
      }
      // Only the signalling travels in the clear; everything else must come encrypted.
      if (MediaRelay.handles(read.message.t)) this.onSignal(session, read.message);
      else this.drop(session, 'a device message outside its encrypted channel');
    });
    ws.on('close', () => {
      this.timers.clearTimeout(helloTimer);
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

  // A message (or piece of one) on the device's encrypted channel.
  fromChannel(session, data) {
    if (!this.sessions.has(session)) return;
    if (!session.limits.admit(typeof data === 'string' ? Buffer.byteLength(data) : data.length)) {
      this.drop(session, 'more than its share');
      return;
    }
    const whole = session.joiner.take(data);
    if (!whole) return;
    if (whole.error || whole.text === undefined) {
      this.drop(session, whole.error || 'binary message');
      return;
    }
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
    const control = { channel: null, offer: null, open };
    session.control = control;
    const current = () => session.control === control && this.sessions.has(session);
    try {
      control.channel = this.makeChannel({
        id: this.nextPc++,
        ice: session.ice,
        events: {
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
            // Nothing reaches the device any more: it connects again and sets up a new one.
            if (session.channel) this.endSession(session, CLOSE.channel);
          },
        },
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
        close(ws, this.host.data.device(device.id) ? CLOSE.disconnected : CLOSE.removed);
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
    session.sendSignal({
      t: 'welcome',
      name: this.host.shownName(),
      connection: session.id,
      device: { id: device.id, name: device.name },
      settings: { clipboard: settings.clipboard, sound: settings.sound },
      version: this.host.config.version,
      protocol: L.PROTOCOL,
      // The page names the modifier keys as this computer's keyboard does.
      platform: process.platform,
      // The computer answers the device's nonce in turn, with the key the device learnt when it linked.
      proof: L.toBase64url(L.signHello('computer', this.host.computerKey().secretKey, device.id, deviceNonce, challenge)),
    });
    for (const key of ['problem', 'status', 'displays']) if (this.cache[key]) session.sendText(this.cache[key]);
    if (this.presence) this.presence.connected(this.sessions.size, session.from === 'internet');
    this.joinStream(session);
    return session;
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
    if (command.t === 'apps') session.wantsApps = true;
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
    return commands;
  }

  // Sends the commands whose wanted form changed; gives their kinds.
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
      if (!this.host.hostbridge.send(command)) continue;
      this.sent[kind] = text;
      changed.push(kind);
      if (kind === 'fit') this.fitted = command.aspect > 0;
      if (kind === 'stream') {
        this.cache.screen = null;
        for (const s of this.sessions) s.needKey = true;
      }
    }
    return changed;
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
    if (keys.some((k) => ['clipboard', 'sound', 'name'].includes(k))) {
      this.broadcast(JSON.stringify({ t: 'settings', clipboard: settings.clipboard, sound: settings.sound, name: this.host.shownName() }));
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
    if (type === 'apps' || type === 'appicon') this.broadcast(text(), (s) => s.wantsApps);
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
