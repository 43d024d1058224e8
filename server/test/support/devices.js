'use strict';
// A device as the tests play it: linking over HTTP and a WebSocket whose messages
// are collected.

const fs = require('node:fs');
const WebSocket = require('ws');
const { Lines } = require('./helpers');

async function linkDevice(port, body, headers = {}) {
  const reply = await fetch(`http://127.0.0.1:${port}/api/link`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...headers },
    body: typeof body === 'string' ? body : JSON.stringify(body),
  });
  let json = null;
  try { json = await reply.json(); } catch { /* left null */ }
  return { status: reply.status, json, headers: reply.headers };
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

async function openSocket(t, port, credentials, hello = {}) {
  const socket = new DeviceSocket(t, port);
  await socket.opened;
  socket.send({ t: 'hello', device: credentials.device, token: credentials.token, mode: 'trackpad', ...hello });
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

module.exports = { linkDevice, DeviceSocket, connectDevice, openSocket, bridgeCommands, waitForCommand, Lines };
