// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A device's linking request that came through the rendezvous, run through the server's
// own routes as if it had come over the LAN: a small request and response of node's shape.

const { Readable } = require('node:stream');

const ALLOWED = new Set(['/api/hello', '/api/link/start', '/api/link/finish']);

// http: the server's HttpServer. Resolves with { status, retryAfter, body }.
function runForwarded(http, { method, path, body, from }) {
  if (!ALLOWED.has(path)) return Promise.resolve({ status: 404, body: JSON.stringify({ error: 'Not found.' }) });
  return new Promise((resolve) => {
    const req = Readable.from(body ? [Buffer.from(body, 'utf8')] : []);
    Object.assign(req, {
      method,
      url: path,
      headers: { 'content-type': 'application/json' },
      socket: { remoteAddress: from },
      // The routes refuse what is for the same network only (the PIN).
      viaRendezvous: true,
    });
    const headers = {};
    let status = 200;
    const res = {
      headersSent: false,
      setHeader(name, value) { headers[name.toLowerCase()] = value; },
      writeHead(code, more = {}) {
        status = code;
        for (const [k, v] of Object.entries(more)) headers[k.toLowerCase()] = v;
        this.headersSent = true;
      },
      end(text) {
        resolve({ status, retryAfter: Number(headers['retry-after']) || 0, body: text ? String(text) : '' });
      },
      destroy() {
        resolve({ status: 500, body: JSON.stringify({ error: 'The computer could not answer.' }) });
      },
    };
    http.dispatch(req, res);
  });
}

module.exports = { runForwarded };
