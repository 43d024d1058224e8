// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A device as the tests play it: linking over HTTP, a WebSocket for the hello and the
// signalling, and a real peer connection (node-datachannel) whose data channel carries
// every other message, as the page's does. Messages from both are collected.

const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const WebSocket = require('ws');
const { Lines } = require('./helpers');
const { ndc, whenClosed } = require('../../lib/media/peer');
const { fingerprintOf } = require('../../lib/media/sdp');

const APP = path.join(__dirname, '..', '..', 'web', 'app');
const linkCrypto = import(pathToFileURL(path.join(APP, 'link_crypto.mjs')).href);
const channelFrames = import(pathToFileURL(path.join(APP, 'channel_frames.mjs')).href);
const SIGNALS = new Set(['rtcOpen', 'rtcAnswer', 'rtcCandidate', 'rtcClose']);

// Where a device reaches the computer: its port on loopback (the same network), or
// { url, ca } of its page at a rendezvous ("https://…/c/HOSTID") with the test's CA.
function endpoint(where) {
  return typeof where === 'number' ? { url: `http://127.0.0.1:${where}`, ca: undefined } : where;
}

// A JSON POST; `from` picks the local address (each loopback address counts as a device of its own).
function post(port, route, body, { from, ...headers } = {}) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  const { url, ca } = endpoint(port);
  const target = new URL(url + route);
  return new Promise((resolve, reject) => {
    const req = (target.protocol === 'https:' ? https : http).request(target, {
      method: 'POST', localAddress: from, ca,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text), ...headers },
    }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        let json = null;
        try { json = JSON.parse(Buffer.concat(chunks).toString('utf8')); } catch { /* left null */ }
        resolve({ status: res.statusCode, json, headers: new Headers(Object.entries(res.headers).map(([k, v]) => [k, String(v)])) });
      });
    });
    req.on('error', reject);
    req.end(text);
  });
}

// Links as the page does: { pin } or { code } plus name, kind, w, h. The answer of the step
// that decided, with json carrying the device's credentials when it linked. A string body
// goes to the first step as it is.
async function linkDevice(port, body, headers = {}) {
  if (typeof body === 'string') return post(port, '/api/link/start', body, headers);
  const L = await linkCrypto;
  const { pin, code, ...rest } = body;
  const via = pin !== undefined ? 'pin' : 'code';
  const key = L.newSigningKey();
  const state = L.spakeStart('A', L.passwordScalar(pin !== undefined ? pin : code));
  const started = await post(port, '/api/link/start', {
    via, share: L.toBase64url(state.share), key: L.toBase64url(key.publicKey), ...rest,
  }, headers);
  if (started.status !== 200) return started;
  const computerKey = L.fromBase64url(started.json.computer);
  const keys = L.spakeFinish(state, L.fromBase64url(started.json.share), { aad: L.linkAad(via, key.publicKey, computerKey, rest) });
  const finished = await post(port, '/api/link/finish', { exchange: started.json.exchange, confirm: L.toBase64url(keys.confirmA) }, headers);
  if (finished.status !== 200) return finished;
  if (!L.sameBytes(L.fromBase64url(finished.json.confirm), keys.confirmB)) throw new Error('the computer\'s confirmation does not check');
  return {
    ...finished,
    json: { ...finished.json, secretKey: key.secretKey, computerKey },
    exchange: { started: started.json, confirm: keys.confirmA },
  };
}

class DeviceSocket {
  constructor(t, port) {
    const { url, ca } = endpoint(port);
    this.ws = new WebSocket(`${url.replace(/^http/, 'ws')}/api/ws`, { ca });
    this.messages = [];
    this.frames = []; // [type, payload] of binary messages
    this.waiters = [];
    this.credentials = null; // set by openSocket: the channel's answer is signed with them
    this.pc = null;
    this.dc = null;
    this.queued = []; // device messages sent before the channel opened
    this.welcomed = false;
    this.channelOpen = new Promise((resolve, reject) => { this.channelOpened = resolve; this.channelFailed = reject; });
    this.channelOpen.catch(() => {});
    this.closed = new Promise((resolve) => this.ws.on('close', (code, reason) => resolve({ code, reason: String(reason) })));
    this.opened = new Promise((resolve, reject) => { this.ws.once('open', resolve); this.ws.once('error', reject); });
    this.ws.on('message', (data, binary) => {
      if (binary) this.frames.push([String.fromCharCode(data[0]), data.subarray(1)]);
      else this.received(JSON.parse(String(data)), 'socket');
    });
    t.after(() => this.end());
  }

  received(message, via) {
    message.via = via;
    this.messages.push(message);
    if (message.t === 'welcome' && this.credentials) {
      this.welcomed = true;
      this.openChannel().catch((err) => this.channelFailed(err));
    }
    if (message.t === 'rtcOffer' && message.kind === 'control') this.answerChannel(message).catch((err) => this.channelFailed(err));
    else if (message.t === 'rtcOffer' && this.media) this.answerMedia(message).catch((err) => this.media.failed(err));
    this.waiters = this.waiters.filter((w) => !w());
  }

  async openChannel() {
    this.openNonce = Buffer.from((await linkCrypto).randomBytes(16)).toString('base64url');
    this.sendOnWebSocket({ t: 'rtcOpen', nonce: this.openNonce, kind: 'control' });
  }

  // The signature fields of one exchange, as link_crypto.mjs signs them.
  rtcFields(offer, extra = {}, open = this.openNonce) {
    return {
      device: this.credentials.device, pc: offer.pc, open, offer: offer.nonce,
      deviceNonce: this.nonce, challenge: (this.L).fromBase64url(this.challenge), ...extra,
    };
  }

  async answerChannel(offer) {
    const L = await linkCrypto;
    const F = await channelFrames;
    this.L = L;
    const computerPrint = fingerprintOf(offer.sdp);
    if (!L.checkRtc('computer', this.credentials.computerKey, this.rtcFields(offer, { computerPrint }), L.fromBase64url(offer.proof || ''))) {
      throw new Error('the computer\'s offer does not carry its signature');
    }
    this.offerChecked = true;
    const pc = new (ndc().PeerConnection)('test-device', { iceServers: [] });
    // Close reports let the library drop its callbacks, so the test's process can end.
    pc.onStateChange(() => {});
    this.pc = pc;
    const joiner = new F.Joiner(64 * 1024 * 1024);
    pc.onDataChannel((dc) => {
      this.dc = whenClosed(dc);
      dc.onMessage((data) => {
        const whole = joiner.take(typeof data === 'string' ? data : new Uint8Array(data));
        if (!whole || whole.error) return;
        if (whole.text !== undefined) this.received(JSON.parse(whole.text), 'channel');
        else {
          this.frames.push([whole.type, Buffer.from(whole.payload)]);
          this.waiters = this.waiters.filter((w) => !w());
        }
      });
      const opened = () => {
        this.split = F.splitMessage;
        const queued = this.queued;
        this.queued = [];
        for (const m of queued) this.sendOnChannel(m);
        this.channelOpened();
      };
      if (dc.isOpen()) opened();
      else dc.onOpen(opened);
    });
    pc.onGatheringStateChange((state) => {
      if (state !== 'complete') return;
      const sdp = pc.localDescription().sdp;
      const nonce = Buffer.from(L.randomBytes(16)).toString('base64url');
      const answer = this.tamper ? this.tamper(sdp) : sdp;
      const proof = L.signRtc('device', this.credentials.secretKey,
        this.rtcFields(offer, { answer: nonce, computerPrint, devicePrint: fingerprintOf(sdp) }));
      this.answered = true;
      this.sendOnWebSocket({ t: 'rtcAnswer', pc: offer.pc, sdp: answer, nonce, proof: L.toBase64url(proof) });
    });
    pc.setRemoteDescription(offer.sdp, 'offer');
  }

  // Pictures and sound on a peer connection of their own, as the page's screen view asks for them.
  // Resolves once RTP of both kinds has arrived.
  async openMedia(profile = 'high') {
    const L = await linkCrypto;
    const media = { nonce: Buffer.from(L.randomBytes(16)).toString('base64url'), pc: null, tracks: [], packets: { video: 0, audio: 0 } };
    media.flowing = new Promise((resolve, reject) => { media.flowed = resolve; media.failed = reject; });
    media.flowing.catch(() => {});
    this.media = media;
    this.sendOnWebSocket({ t: 'rtcOpen', nonce: media.nonce, kind: 'media', profile });
    return media.flowing;
  }

  async answerMedia(offer) {
    const L = await linkCrypto;
    const media = this.media;
    const computerPrint = fingerprintOf(offer.sdp);
    if (!L.checkRtc('computer', this.credentials.computerKey, this.rtcFields(offer, { computerPrint }, media.nonce), L.fromBase64url(offer.proof || ''))) {
      throw new Error('the computer\'s media offer does not carry its signature');
    }
    if (media.pc) try { media.pc.close(); } catch { /* closed already */ }
    const pc = new (ndc().PeerConnection)('test-viewer', { iceServers: [] });
    pc.onStateChange((state) => { media.state = state; });
    media.pc = pc;
    pc.onTrack((track) => {
      media.tracks.push(whenClosed(track));
      track.onMessage(() => {
        media.packets[track.type()] = (media.packets[track.type()] || 0) + 1;
        if (media.packets.video && media.packets.audio) media.flowed();
      });
    });
    pc.onGatheringStateChange((state) => {
      if (state !== 'complete') return;
      const sdp = pc.localDescription().sdp;
      const nonce = Buffer.from(L.randomBytes(16)).toString('base64url');
      const proof = L.signRtc('device', this.credentials.secretKey,
        this.rtcFields(offer, { answer: nonce, computerPrint, devicePrint: fingerprintOf(sdp) }, media.nonce));
      this.sendOnWebSocket({ t: 'rtcAnswer', pc: offer.pc, sdp, nonce, proof: L.toBase64url(proof) });
    });
    pc.setRemoteDescription(offer.sdp, 'offer');
  }

  // Device messages go on the channel (kept until it opens); the hello and signalling on the WebSocket.
  send(message) {
    const signal = typeof message === 'object' && (message.t === 'hello' || SIGNALS.has(message.t));
    if (signal || !this.welcomed) this.sendOnWebSocket(message);
    else if (this.dc && this.split) this.sendOnChannel(message);
    else this.queued.push(message);
  }

  sendOnWebSocket(message) {
    this.ws.send(typeof message === 'string' ? message : JSON.stringify(message));
  }

  sendOnChannel(message) {
    for (const piece of this.split(typeof message === 'string' ? message : JSON.stringify(message))) {
      if (typeof piece === 'string') this.dc.sendMessage(piece);
      else this.dc.sendMessageBinary(piece);
    }
  }

  end() {
    this.ws.terminate();
    const media = this.media;
    this.media = null;
    const closing = media ? [...media.tracks.map((track) => () => track.close()), () => media.pc && media.pc.close()] : [];
    closing.push(() => this.dc && this.dc.close(), () => this.pc && this.pc.close());
    for (const close of closing) {
      try { close(); } catch { /* closed already */ }
    }
    this.pc = null;
    this.dc = null;
  }

  // The first message of type `t` that also passes `test`, already received or still to come.
  // The deadline is for a loaded two-core machine; it costs nothing when the message comes.
  waitFor(t, test = () => true, timeoutMs = 20_000) {
    const find = () => this.messages.find((m) => m.t === t && test(m));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no "${t}" message in ${JSON.stringify(this.messages)}`)), timeoutMs);
      const check = () => {
        const found = find();
        if (!found) return false;
        clearTimeout(timer);
        resolve(found);
        return true;
      };
      if (!check()) this.waiters.push(check);
    });
  }
}

// Links (with the PIN by default) and connects; resolves once its channel is open.
async function connectDevice(t, port, { pin, name = 'Phone', hello = {} } = {}) {
  const linked = await linkDevice(port, { pin, name, kind: 'phone', w: 1170, h: 2532 });
  if (linked.status !== 200) throw new Error(`linking failed: ${JSON.stringify(linked.json)}`);
  // As the page does when its channel does not come up: again on a new connection. On a
  // machine whose every core is busy a WebRTC set-up now and then never completes, and
  // now and then twice in a row.
  for (let attempt = 1; ; attempt += 1) {
    const socket = await openSocket(t, port, linked.json, hello);
    await socket.waitFor('welcome');
    try {
      // The channel's "ready", or why it did not come (never a wait without end).
      const ended = socket.closed.then(({ code }) => { throw new Error(`the connection ended with ${code}`); });
      await Promise.race([socket.waitFor('ready', () => true, 20_000), socket.channelOpen.then(() => new Promise(() => {})), ended]);
      return { socket, credentials: linked.json };
    } catch (err) {
      if (attempt === 3) throw err;
      const pc = socket.pc;
      let states = 'no peer connection';
      try { states = pc ? `${pc.state()} ${pc.iceState()} ${pc.gatheringState()} ${pc.signalingState()}` : states; } catch { /* closed */ }
      t.diagnostic(`the channel did not open (${err.message.slice(0, 60)}; ${states}; answered ${Boolean(socket.answered)}); connecting again`);
      socket.end();
    }
  }
}

// Answers the server's challenge with the device's key, as the page does.
async function openSocket(t, port, credentials, hello = {}) {
  const L = await linkCrypto;
  const socket = new DeviceSocket(t, port);
  socket.credentials = credentials;
  await socket.opened;
  const challenge = await socket.waitFor('challenge');
  const nonce = L.randomBytes(32);
  const proof = L.signHello('device', credentials.secretKey, credentials.device, nonce, L.fromBase64url(challenge.nonce));
  socket.nonce = nonce;
  socket.challenge = challenge.nonce;
  socket.sentProof = L.toBase64url(proof);
  socket.send({ t: 'hello', device: credentials.device, nonce: L.toBase64url(nonce), proof: L.toBase64url(proof), mode: 'trackpad', ...hello });
  return socket;
}

// The commands the stand-in hostbridge received, parsed, in order.
function bridgeCommands(fixtureLog) {
  let text = '';
  try { text = fs.readFileSync(fixtureLog, 'utf8'); } catch { return []; }
  return text.split('\n').filter((l) => l.startsWith('line ')).map((l) => JSON.parse(l.slice(5)));
}

async function waitForCommand(fixtureLog, test, timeoutMs = 20_000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = bridgeCommands(fixtureLog).find(test);
    if (found) return found;
    if (Date.now() > until) throw new Error(`hostbridge got no such command; it got ${JSON.stringify(bridgeCommands(fixtureLog))}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

module.exports = { endpoint, linkCrypto, channelFrames, linkDevice, post, DeviceSocket, connectDevice, openSocket, bridgeCommands, waitForCommand, Lines };
