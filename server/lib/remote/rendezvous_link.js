// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The computer's one outbound connection to a rendezvous service, for reach over the
// internet. It proves the computer's Ed25519 key by signing the service's fresh
// challenge, then carries what devices send through the rendezvous: linking requests
// (answered by the server's own routes) and whole device connections (served by the
// device hub exactly as those on the LAN). It comes back by itself with growing pauses.

const { EventEmitter } = require('node:events');
const WebSocket = require('ws');
const { ForwardedSocket } = require('./forwarded_socket');
const { forLibrary, forDevice } = require('./ice_servers');

const VERSION = 1;
const FIRST_PAUSE_MS = 1000;
const LONGEST_PAUSE_MS = 60_000;
// The rendezvous pings every 15 s: this much silence means the connection is gone.
const SILENCE_MS = 40_000;
const MAX_STREAMS = 256;
// After a device's connection over the internet failed, its next ones relay only for a while.
const RELAY_ONLY_MS = 10 * 60_000;

// "https://host[:port][/]" as the WebSocket address of its computers' entrance; null when it is none.
function rendezvousUrl(address) {
  let url;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (url.protocol !== 'https:' || url.username || url.password || url.search || url.hash || (url.pathname !== '/' && url.pathname !== '')) return null;
  return { socket: `wss://${url.host}/api/computer`, service: url.host };
}

class RendezvousLink extends EventEmitter {
  // address: the rendezvous's https address; L: link_crypto.mjs; keys(): the computer's key pair;
  // accept(socket, origin): the device hub's; request({ method, path, body, from }): the server's
  // answer ({ status, retryAfter, body }) to a linking request; tls: extra options of the TLS client.
  constructor({ address, L, keys, accept, request, output, now = () => Date.now(), timers = { setTimeout, clearTimeout }, tls = {} }) {
    super();
    this.target = rendezvousUrl(address);
    this.L = L;
    this.keys = keys;
    this.accept = accept;
    this.request = request;
    this.output = output;
    this.now = now;
    this.timers = timers;
    this.tls = tls;
    this.ws = null;
    this.online = false;
    this.page = ''; // the address of this computer's page at the rendezvous
    this.hostId = '';
    this.ice = { servers: [], until: 0 };
    this.sockets = new Map(); // stream -> ForwardedSocket
    this.failures = 0;
    this.retryTimer = null;
    this.silenceTimer = null;
    this.stopped = false;
    this.toldExpired = false;
    this.relayOnly = new Map(); // device -> until
    this.lastProblem = '';
  }

  start() {
    if (!this.target) {
      this.output.line('The rendezvous address is not an https:// address; reach over the internet stays off.');
      return;
    }
    this.connect();
  }

  stop() {
    this.stopped = true;
    this.timers.clearTimeout(this.retryTimer);
    this.timers.clearTimeout(this.silenceTimer);
    if (this.ws) this.ws.terminate();
    this.lost();
  }

  connect() {
    if (this.stopped) return;
    const ws = new WebSocket(this.target.socket, { ...this.tls, maxPayload: 256 * 1024, handshakeTimeout: 10_000 });
    this.ws = ws;
    this.heard();
    ws.on('message', (data, binary) => {
      if (this.ws !== ws) return;
      this.heard();
      let message = null;
      try { message = binary ? null : JSON.parse(data.toString('utf8')); } catch { /* closed below */ }
      if (!message || typeof message !== 'object' || !this.onMessage(message)) ws.terminate();
    });
    ws.on('ping', () => this.heard());
    ws.on('error', (err) => this.problem(`Could not reach the rendezvous (${err.code || err.message}).`));
    ws.on('close', (code, reason) => {
      if (this.ws !== ws) return;
      this.ws = null;
      if (code >= 4000 && reason.length) this.problem(`The rendezvous closed the connection: ${reason.toString('utf8')}`);
      this.lost();
      this.retry();
    });
  }

  // A line once per kind of trouble, not once per try.
  problem(line) {
    if (line === this.lastProblem) return;
    this.lastProblem = line;
    this.output.line(line);
  }

  heard() {
    this.timers.clearTimeout(this.silenceTimer);
    this.silenceTimer = this.timers.setTimeout(() => { if (this.ws) this.ws.terminate(); }, SILENCE_MS);
    if (this.silenceTimer.unref) this.silenceTimer.unref();
  }

  retry() {
    if (this.stopped) return;
    const pause = Math.min(LONGEST_PAUSE_MS, FIRST_PAUSE_MS * 2 ** Math.min(this.failures, 6));
    this.failures += 1;
    // A little spread, so computers that lost the same rendezvous do not all come back at once.
    const wait = Math.round(pause * (0.8 + Math.random() * 0.4));
    this.retryTimer = this.timers.setTimeout(() => this.connect(), wait);
    if (this.retryTimer.unref) this.retryTimer.unref();
  }

  // Every device that came through the rendezvous is gone with it.
  lost() {
    this.timers.clearTimeout(this.silenceTimer);
    const was = this.online;
    this.online = false;
    for (const socket of this.sockets.values()) socket.closed(1006, '');
    this.sockets.clear();
    if (was) {
      this.output.line('The rendezvous is not answering; devices reach this computer on its own network only.');
      this.emit('change');
    }
  }

  send(message) {
    if (this.ws && this.ws.readyState === WebSocket.OPEN) this.ws.send(JSON.stringify(message));
  }

  // False for what makes no sense: the connection is then dropped and made again.
  onMessage(message) {
    switch (message.t) {
      case 'challenge': {
        const challenge = this.L.fromBase64url(message.nonce);
        if (!challenge || challenge.length !== 32 || this.online) return false;
        const { secretKey, publicKey } = this.keys();
        const proof = this.L.signRendezvous(secretKey, this.target.service, challenge);
        this.send({ t: 'hello', v: VERSION, key: this.L.toBase64url(publicKey), proof: this.L.toBase64url(proof) });
        return true;
      }
      case 'welcome':
        // The rendezvous routes by a name derived from our key: it must be that one.
        if (message.host !== this.L.hostIdOf(this.keys().publicKey) || typeof message.page !== 'string') return false;
        this.hostId = message.host;
        this.page = message.page;
        this.takeIce(message.ice);
        this.online = true;
        this.failures = 0;
        this.lastProblem = '';
        this.output.line(`Reachable over the internet at ${this.page}`);
        this.emit('change');
        return true;
      case 'ice':
        this.takeIce(message.ice);
        return true;
      default:
        return this.online && this.stream(message);
    }
  }

  takeIce(ice) {
    if (!ice || typeof ice !== 'object') return;
    this.ice = { servers: Array.isArray(ice.servers) ? ice.servers : [], until: Number(ice.until) || 0 };
    this.toldExpired = false;
  }

  stream(message) {
    const { s } = message;
    if (typeof s !== 'string' || s.length > 64) return false;
    const socket = this.sockets.get(s);
    switch (message.t) {
      case 'open': {
        if (socket || this.sockets.size >= MAX_STREAMS) {
          this.send({ t: 'close', s, code: 4011, reason: 'The computer has as many devices connected as it takes.' });
          return true;
        }
        const forwarded = new ForwardedSocket(s, (m) => {
          if (m.t === 'close') this.sockets.delete(s);
          this.send(m);
        });
        this.sockets.set(s, forwarded);
        this.accept(forwarded, { address: `internet ${String(message.from || '').slice(0, 64)}`, from: 'internet' });
        return true;
      }
      case 'msg':
        if (socket && typeof message.d === 'string') socket.received(message.d);
        return true;
      case 'pong':
        if (socket) socket.pong();
        return true;
      case 'close':
        if (socket) {
          this.sockets.delete(s);
          socket.closed(1006, '');
        }
        return true;
      case 'request':
        this.answer(message);
        return true;
      default:
        return false;
    }
  }

  async answer({ s, method, path, body, from }) {
    let reply;
    try {
      reply = await this.request({ method: String(method), path: String(path), body: typeof body === 'string' ? body : '', from: `internet ${String(from || '').slice(0, 64)}` });
    } catch {
      reply = { status: 500, body: JSON.stringify({ error: 'The computer could not answer.' }) };
    }
    this.send({ t: 'response', s, status: reply.status, retryAfter: reply.retryAfter || 0, body: reply.body });
  }

  // ---------- for the device hub ----------

  // STUN and TURN for a device's peer connections: the library's form for this side, the
  // browser's for the device (sent with each offer), and the policy of this side.
  iceFor(device) {
    let servers = this.ice.servers;
    if (this.ice.until && this.ice.until <= this.now()) {
      // Run out: a relay would refuse them. Said once; STUN and direct paths still work.
      if (!this.toldExpired) {
        this.toldExpired = true;
        this.output.line('The relay credentials from the rendezvous have run out; connections that need the relay fail until it answers again.');
      }
      servers = servers.filter((s) => typeof s.username !== 'string');
    }
    const relayUntil = this.relayOnly.get(device) || 0;
    const hasRelay = servers.some((s) => typeof s.username === 'string');
    return {
      iceServers: forLibrary(servers),
      iceTransportPolicy: hasRelay && relayUntil > this.now() ? 'relay' : 'all',
      device: forDevice(servers),
    };
  }

  // A device's connection over the internet failed or was cut: its next ones take the relay.
  troubleWith(device) {
    this.relayOnly.set(device, this.now() + RELAY_ONLY_MS);
  }
}

module.exports = { RendezvousLink, rendezvousUrl, VERSION };
