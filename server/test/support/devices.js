'use strict';
// A device as the tests play it: linking over HTTP and a WebSocket whose messages
// are collected.

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const WebSocket = require('ws');
const { Lines } = require('./helpers');

const linkCrypto = import(pathToFileURL(path.join(__dirname, '..', '..', 'web', 'app', 'link_crypto.mjs')).href);

// A JSON POST; `from` picks the local address (each loopback address counts as a device of its own).
function post(port, route, body, { from, ...headers } = {}) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: '127.0.0.1', port, path: route, method: 'POST', localAddress: from,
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
  const keys = L.spakeFinish(state, L.fromBase64url(started.json.share), { aad: L.linkAad(via, key.publicKey, computerKey) });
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
    this.ws = new WebSocket(`ws://127.0.0.1:${port}/api/ws`);
    this.messages = [];
    this.frames = []; // [type, payload] of binary messages
    this.waiters = [];
    this.closed = new Promise((resolve) => this.ws.on('close', (code, reason) => resolve({ code, reason: String(reason) })));
    this.opened = new Promise((resolve, reject) => { this.ws.once('open', resolve); this.ws.once('error', reject); });
    this.ws.on('message', (data, binary) => {
      if (binary) this.frames.push([String.fromCharCode(data[0]), data.subarray(1)]);
      else this.messages.push(JSON.parse(String(data)));
      this.waiters = this.waiters.filter((w) => !w());
    });
    t.after(() => this.ws.terminate());
  }

  send(message) {
    this.ws.send(typeof message === 'string' ? message : JSON.stringify(message));
  }

  // The first message of type `t` that also passes `test`, already received or still to come.
  waitFor(t, test = () => true, timeoutMs = 5000) {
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

// Links (with the PIN by default) and connects; resolves once welcomed.
async function connectDevice(t, port, { pin, name = 'Phone', hello = {} } = {}) {
  const linked = await linkDevice(port, { pin, name, kind: 'phone', w: 1170, h: 2532 });
  if (linked.status !== 200) throw new Error(`linking failed: ${JSON.stringify(linked.json)}`);
  const socket = await openSocket(t, port, linked.json, hello);
  await socket.waitFor('welcome');
  return { socket, credentials: linked.json };
}

// Answers the server's challenge with the device's key, as the page does.
async function openSocket(t, port, credentials, hello = {}) {
  const L = await linkCrypto;
  const socket = new DeviceSocket(t, port);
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

async function waitForCommand(fixtureLog, test, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = bridgeCommands(fixtureLog).find(test);
    if (found) return found;
    if (Date.now() > until) throw new Error(`hostbridge got no such command; it got ${JSON.stringify(bridgeCommands(fixtureLog))}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

module.exports = { linkCrypto, linkDevice, post, DeviceSocket, connectDevice, openSocket, bridgeCommands, waitForCommand, Lines };
