// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The rendezvous as the tests run it: in this process, on a free loopback port, over https
// with a certificate of the test's own CA, stopped when the test ends.

const net = require('node:net');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const WebSocket = require('ws');
const { checkConfig } = require('../../lib/config');
const { Rendezvous } = require('../../lib/rendezvous');
const { SERVER_ROOT } = require('../../lib/shared');

const linkCrypto = import(pathToFileURL(path.join(SERVER_ROOT, 'web', 'app', 'link_crypto.mjs')).href);
const TURN_SECRET = 'test-secret-of-twenty-chars';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

class Lines {
  constructor() { this.all = []; }
  line(text) { this.all.push(text); }
}

// ca: from makeTestCa. Gives { service, port, url, output }.
async function startRendezvous(t, ca, { limits = {}, turn = true, bus = null, instanceId, port, now } = {}) {
  const chosen = port || await freePort();
  const url = `https://127.0.0.1:${chosen}`;
  const config = checkConfig({
    publicUrl: url,
    port: chosen,
    host: '127.0.0.1',
    tls: { cert: ca.cert, key: ca.key },
    stun: ['stun:127.0.0.1:3478'],
    turn: turn ? { urls: ['turn:127.0.0.1:3478?transport=udp', 'turn:127.0.0.1:3478?transport=tcp'], secret: TURN_SECRET, ttlSeconds: 600 } : null,
    limits,
  });
  const output = new Lines();
  const service = new Rendezvous(config, { output, bus, instanceId, ...(now ? { now } : {}) });
  await service.start();
  let stopped = false;
  const stop = async () => {
    if (stopped) return;
    stopped = true;
    await service.stop();
  };
  if (t) t.after(stop);
  return { service, port: chosen, url, output, stop };
}

// Waits until test() holds, checking as things happen (no fixed sleeps beyond a short poll).
async function until(test, what, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// A WebSocket client of the test: messages collected, closes noted.
function openSocket(t, url, ca) {
  const ws = new WebSocket(url, { ca: ca.caPem });
  const got = { messages: [], close: null, ws };
  got.opened = new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  got.opened.catch(() => {});
  got.closed = new Promise((resolve) => ws.on('close', (code, reason) => {
    got.close = { code, reason: String(reason) };
    resolve(got.close);
  }));
  ws.on('error', () => {});
  ws.on('message', (data) => {
    try { got.messages.push(JSON.parse(String(data))); } catch { got.messages.push(String(data)); }
  });
  if (t) t.after(() => ws.terminate());
  return got;
}

module.exports = { linkCrypto, freePort, startRendezvous, until, openSocket, TURN_SECRET };
