// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The rendezvous: the device page over https at an address per computer, one outbound
// WebSocket per computer (which proves its Ed25519 key by signing a fresh challenge),
// and the devices' linking requests and connections carried to that computer and back
// as opaque text. It hands out STUN and TURN servers with short-lived credentials. With
// Redis, several instances serve one name: a device on one reaches a computer on another.
//
// It never sees a PIN, a link code or a device's messages in the clear (they are end to
// end: SPAKE2, signatures, the encrypted channel); it can refuse service, nothing more.

const crypto = require('node:crypto');
const { WebSocketServer } = require('ws');
const { HttpServer, HttpError, sendJson, readJsonObject, addVendorRoutes, folderServer, WEB_ROOT, linkCrypto } = require('./shared');
const { AddressLimits } = require('./address_limits');
const { ComputerLink, OFFLINE } = require('./computer_link');
const { iceServers } = require('./turn');

const VERSION = 1; // of the computers' protocol below
const HOST_PATH = /^\/c\/([0-9a-f]{32})(\/.*)?$/;
const FORWARDED = new Set(['/api/hello', '/api/link/start', '/api/link/finish']);
const LINK_BODY_LIMIT = 4096;
const HELLO_MS = 10_000;
const ANSWER_MS = 15_000;
const COMPUTER_PING_MS = 15_000;

class Rendezvous {
  // output: { line(text) }; bus: a RedisBus (or null for one instance alone).
  constructor(config, { output = { line: () => {} }, now = () => Date.now(), bus = null, instanceId = crypto.randomBytes(6).toString('hex') } = {}) {
    this.config = config;
    this.output = output;
    this.now = now;
    this.bus = bus;
    this.id = instanceId;
    this.L = null;
    this.limits = new AddressLimits({ connections: config.limits.connectionsPerAddress, requests: config.limits.requestsPerMinute, now });
    this.computers = new Map(); // hostId -> { link, ws }
    this.endpoints = new Map(); // s -> the device's end of a stream on this instance
    this.counter = 0;
    this.timers = new Set();
    this.http = new HttpServer({ report: (line) => output.line(line), tls: config.tls });
    this.deviceSockets = new WebSocketServer({ noServer: true, maxPayload: config.limits.deviceMessageBytes });
    this.computerSockets = new WebSocketServer({ noServer: true, maxPayload: config.limits.computerMessageBytes });
    this.port = null;
  }

  async start() {
    this.L = await linkCrypto();
    const page = folderServer(WEB_ROOT);
    this.http.route('/', (req, res) => sendJson(res, 200, { service: 'Halvek rendezvous', version: VERSION }));
    this.http.routePrefix('/app/', page);
    addVendorRoutes(this.http);
    this.http.routePrefix('/c/', (req, res, url) => this.hostRequest(req, res, url, page));
    this.http.server.on('upgrade', (req, socket, head) => this.upgrade(req, socket, head));
    if (this.bus) await this.bus.start((message) => this.fromBus(message));
    this.port = await this.http.listen(this.config.port, this.config.host);
    const sweep = setInterval(() => this.refreshClaims(), 20_000);
    sweep.unref();
    this.timers.add(sweep);
    this.output.line(`Rendezvous listening on port ${this.port} for ${this.config.publicUrl}.`);
    return this.port;
  }

  async stop() {
    for (const timer of this.timers) clearInterval(timer);
    for (const { ws } of this.computers.values()) ws.terminate();
    for (const ws of this.deviceSockets.clients) ws.terminate();
    this.deviceSockets.close();
    this.computerSockets.close();
    await this.http.close();
    if (this.bus) await this.bus.stop();
  }

  // The device's address, for the limits: the proxy's word only when it is trusted.
  addressOf(req) {
    if (this.config.trustProxy) {
      const forwarded = String(req.headers['x-forwarded-for'] || '').split(',')[0].trim();
      if (forwarded) return forwarded;
    }
    return req.socket.remoteAddress || '';
  }

  newStream() {
    this.counter += 1;
    return `${this.id}.${this.counter}`;
  }

  // ---------- where a computer is ----------

  // This instance's id, another instance's, or null when the computer is not connected anywhere.
  async ownerOf(hostId) {
    if (this.computers.has(hostId)) return this.id;
    return this.bus ? this.bus.ownerOf(hostId) : null;
  }

  toComputer(owner, hostId, message) {
    if (owner === this.id) {
      const entry = this.computers.get(hostId);
      if (entry) entry.link.fromDevice(message, this.id);
      else if (message.t !== 'close') this.toStream(this.id, { t: 'close', s: message.s, code: OFFLINE[0], reason: OFFLINE[1] });
      return;
    }
    this.bus.publish(owner, { k: 'c', h: hostId, r: this.id, m: message });
  }

  toStream(instance, message) {
    if (instance !== this.id) {
      this.bus.publish(instance, { k: 's', m: message });
      return;
    }
    const endpoint = this.endpoints.get(message.s);
    if (endpoint) endpoint.deliver(message);
  }

  fromBus({ k, h, r, m }) {
    if (!m || typeof m.s !== 'string') return;
    if (k === 's') this.toStream(this.id, m);
    else if (k === 'c') {
      const entry = this.computers.get(h);
      if (entry) entry.link.fromDevice(m, r);
      else if (m.t !== 'close') this.toStream(r, { t: 'close', s: m.s, code: OFFLINE[0], reason: OFFLINE[1] });
    }
  }

  // Instances keep their computers claimed; one that lost a claim to another lets its link go.
  async refreshClaims() {
    if (!this.bus) return;
    for (const [hostId, { ws }] of this.computers) {
      try {
        if (!(await this.bus.claim(hostId, false))) ws.close(4004, 'The computer connected again elsewhere.');
      } catch (err) {
        this.output.line(`Redis did not answer: ${err.message}`);
      }
    }
  }

  // ---------- the page and linking requests ----------

  async hostRequest(req, res, url, page) {
    const match = HOST_PATH.exec(url.pathname);
    if (!match) throw new HttpError(404, 'Not found.');
    const address = this.addressOf(req);
    if (!this.limits.request(address)) {
      res.setHeader('Retry-After', '30');
      throw new HttpError(429, 'Too many requests from this address. Try again in a minute.');
    }
    const [, hostId, rest] = match;
    if (rest === undefined) {
      res.writeHead(301, { Location: `/c/${hostId}/`, 'Content-Length': 0 });
      res.end();
      return;
    }
    if (rest === '/' || rest === '/index.html') {
      page(req, res, new URL('/', 'http://page'));
      return;
    }
    if (!FORWARDED.has(rest)) throw new HttpError(404, 'Not found.');
    const method = rest === '/api/hello' ? 'GET' : 'POST';
    if (req.method !== method) throw new HttpError(405, `Use ${method} for this request.`);
    const body = method === 'POST' ? JSON.stringify(await readJsonObject(req, LINK_BODY_LIMIT)) : '';
    const owner = await this.ownerOf(hostId);
    if (!owner) throw new HttpError(503, OFFLINE[1]);
    const answer = await this.forward(owner, hostId, { t: 'request', method, path: rest, body, from: address });
    const headers = { 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store', 'Content-Length': Buffer.byteLength(answer.body) };
    if (answer.retryAfter) headers['Retry-After'] = String(answer.retryAfter);
    res.writeHead(answer.status, headers);
    res.end(answer.body);
  }

  // One request to a computer, answered within ANSWER_MS.
  forward(owner, hostId, request) {
    const s = this.newStream();
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.endpoints.delete(s);
        resolve({ status: 504, body: JSON.stringify({ error: 'The computer did not answer in time. Try again.' }) });
      }, ANSWER_MS);
      this.endpoints.set(s, {
        deliver: (message) => {
          if (message.t !== 'response' && message.t !== 'close') return;
          clearTimeout(timer);
          this.endpoints.delete(s);
          resolve(message.t === 'response' ? message : { status: 503, body: JSON.stringify({ error: message.reason || OFFLINE[1] }) });
        },
      });
      this.toComputer(owner, hostId, { ...request, s });
    });
  }

  // ---------- WebSockets ----------

  upgrade(req, socket, head) {
    let path = '';
    try {
      path = new URL(req.url, 'http://localhost').pathname;
    } catch { /* refused below */ }
    const address = this.addressOf(req);
    const device = /^\/c\/([0-9a-f]{32})\/api\/ws$/.exec(path);
    if ((!device && path !== '/api/computer') || !this.limits.enter(address)) {
      socket.destroy();
      return;
    }
    const server = device ? this.deviceSockets : this.computerSockets;
    server.handleUpgrade(req, socket, head, (ws) => {
      ws.on('close', () => this.limits.leave(address));
      ws.on('error', () => { /* the close follows */ });
      if (device) this.acceptDevice(ws, device[1], address).catch(() => ws.terminate());
      else this.acceptComputer(ws, address);
    });
  }

  async acceptDevice(ws, hostId, address) {
    const s = this.newStream();
    let lastHeard = this.now();
    let owner = null;
    const idleMs = this.config.limits.idleSeconds * 1000;
    const idle = setInterval(() => {
      if (this.now() - lastHeard > idleMs) ws.terminate();
    }, Math.min(idleMs / 4, 5000));
    idle.unref();
    const early = [];
    this.endpoints.set(s, {
      deliver: (message) => {
        if (message.t === 'msg') {
          // A device that does not read is let go rather than queued for.
          if (ws.bufferedAmount > 4 * 1024 * 1024) ws.close(4005, 'The connection could not keep up. It starts again.');
          else ws.send(message.d);
        } else if (message.t === 'ping') {
          try { ws.ping(); } catch { /* closing */ }
        } else if (message.t === 'close') {
          this.endpoints.delete(s);
          ws.close(message.code, message.reason);
        }
      },
    });
    ws.on('message', (data, binary) => {
      lastHeard = this.now();
      if (binary) {
        ws.close(4002, 'The connection did not start properly.');
        return;
      }
      const message = { t: 'msg', s, d: data.toString('utf8') };
      if (owner) this.toComputer(owner, hostId, message);
      else early.push(message);
    });
    ws.on('pong', () => {
      lastHeard = this.now();
      if (owner) this.toComputer(owner, hostId, { t: 'pong', s });
    });
    ws.on('close', () => {
      clearInterval(idle);
      if (!this.endpoints.delete(s)) return; // the computer closed it
      if (owner) this.toComputer(owner, hostId, { t: 'close', s });
    });
    const found = await this.ownerOf(hostId);
    if (!this.endpoints.has(s)) return;
    if (!found) {
      this.endpoints.delete(s);
      ws.close(...OFFLINE);
      return;
    }
    owner = found;
    this.toComputer(owner, hostId, { t: 'open', s, from: address });
    for (const message of early.splice(0)) this.toComputer(owner, hostId, message);
  }

  acceptComputer(ws, address) {
    const L = this.L;
    const challenge = crypto.randomBytes(32);
    let entry = null;
    ws.send(JSON.stringify({ t: 'challenge', nonce: challenge.toString('base64url'), v: VERSION }));
    const helloTimer = setTimeout(() => ws.close(4002, 'No hello.'), HELLO_MS);
    let alive = true;
    const pinger = setInterval(() => {
      if (!alive) {
        ws.terminate();
        return;
      }
      alive = false;
      try { ws.ping(); } catch { /* closing */ }
    }, COMPUTER_PING_MS);
    ws.on('pong', () => { alive = true; });
    ws.on('message', (data, binary) => {
      alive = true;
      let message = null;
      try { message = binary ? null : JSON.parse(data.toString('utf8')); } catch { /* refused below */ }
      if (!message || typeof message !== 'object') {
        ws.close(4002, 'Messages are JSON objects.');
        return;
      }
      if (entry) {
        if (!entry.link.fromComputer(message)) ws.close(4002, 'A message that makes no sense.');
        return;
      }
      clearTimeout(helloTimer);
      const key = message.t === 'hello' ? L.fromBase64url(message.key) : null;
      const proof = key ? L.fromBase64url(message.proof) : null;
      if (message.v !== VERSION) {
        ws.close(4002, `This rendezvous speaks version ${VERSION} with computers.`);
        return;
      }
      if (!key || key.length !== 32 || !proof || !L.checkRendezvous(key, this.config.service, challenge, proof)) {
        ws.close(4001, 'The computer\'s proof does not check.');
        return;
      }
      entry = this.welcomeComputer(ws, L.hostIdOf(key), address);
      if (!entry) ws.close(1013, 'This rendezvous has as many computers as it takes.');
    });
    ws.on('close', () => {
      clearTimeout(helloTimer);
      clearInterval(pinger);
      if (!entry) return;
      clearInterval(entry.iceTimer);
      entry.link.end();
      if (this.computers.get(entry.link.hostId) === entry) {
        this.computers.delete(entry.link.hostId);
        if (this.bus) this.bus.release(entry.link.hostId).catch(() => {});
      }
    });
  }

  // The computer's entry, or null when this instance is full.
  welcomeComputer(ws, hostId, address) {
    const old = this.computers.get(hostId);
    if (!old && this.computers.size >= this.config.limits.computers) return null;
    if (old) old.ws.close(4004, 'The computer connected again elsewhere.');
    const send = (message) => {
      if (ws.readyState === 1) ws.send(JSON.stringify(message));
    };
    const entry = {
      ws,
      link: new ComputerLink({ hostId, send, toStream: (instance, m) => this.toStream(instance, m), limits: this.config.limits }),
      iceTimer: null,
    };
    this.computers.set(hostId, entry);
    if (this.bus) this.bus.claim(hostId, true).catch((err) => this.output.line(`Redis did not answer: ${err.message}`));
    const ice = () => iceServers(this.config, hostId, this.now());
    send({ t: 'welcome', host: hostId, page: `${this.config.publicUrl}/c/${hostId}/`, ice: ice() });
    // New credentials well before the old ones run out: connections made later need them.
    if (this.config.turn) {
      entry.iceTimer = setInterval(() => send({ t: 'ice', ice: ice() }), (this.config.turn.ttlSeconds * 1000) / 2);
      entry.iceTimer.unref();
    }
    this.output.line(`Computer ${hostId} connected from ${address}.`);
    return entry;
  }
}

module.exports = { Rendezvous, VERSION };
