// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The server's HTTP side: a small route table on node's own HTTP server, so other
// parts (the control interface now, the device side later) add their routes.

const http = require('node:http');
const https = require('node:https');

const MAX_BODY = 64 * 1024;

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function sendJson(res, status, body) {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
  });
  res.end(text);
}

// The request's body as a JSON object; HttpError 400 or 413 otherwise.
function readJsonObject(req, limit = MAX_BODY) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    let refused = false;
    req.on('data', (chunk) => {
      if (refused) return;
      size += chunk.length;
      if (size > limit) {
        refused = true;
        reject(new HttpError(413, 'The request body is too large.'));
        return;
      }
      chunks.push(chunk);
    });
    req.on('error', (err) => { if (!refused) reject(err); });
    req.on('end', () => {
      if (refused) return;
      let value;
      try {
        value = JSON.parse(Buffer.concat(chunks).toString('utf8'));
      } catch {
        reject(new HttpError(400, 'The request body is not valid JSON.'));
        return;
      }
      if (!value || typeof value !== 'object' || Array.isArray(value)) {
        reject(new HttpError(400, 'The request body must be a JSON object.'));
        return;
      }
      resolve(value);
    });
  });
}

class HttpServer {
  // tls: the key and certificate options of node:https (the rendezvous serves devices over https).
  constructor({ report = () => {}, tls = null } = {}) {
    this.report = report;
    this.routes = []; // { path, prefix, handler } in the order added
    const handler = (req, res) => this.dispatch(req, res);
    this.server = tls ? https.createServer(tls, handler) : http.createServer(handler);
    this.server.keepAliveTimeout = 5000;
  }

  // handler(req, res, url) may be async; an HttpError it throws becomes a JSON error reply.
  route(path, handler) { this.routes.push({ path, prefix: false, handler }); }
  routePrefix(path, handler) { this.routes.push({ path, prefix: true, handler }); }

  async dispatch(req, res) {
    let url;
    try {
      url = new URL(req.url, 'http://localhost');
    } catch {
      sendJson(res, 400, { error: 'Bad request address.' });
      return;
    }
    const route = this.routes.find((r) => (r.prefix ? url.pathname.startsWith(r.path) : url.pathname === r.path));
    if (!route) {
      sendJson(res, 404, { error: 'Not found.' });
      return;
    }
    try {
      await route.handler(req, res, url);
    } catch (err) {
      if (res.headersSent) {
        res.destroy();
        return;
      }
      if (err instanceof HttpError) {
        sendJson(res, err.status, { error: err.message });
        return;
      }
      this.report(`Request ${req.method} ${url.pathname} failed: ${err.message}`);
      sendJson(res, 500, { error: `The server could not do this: ${err.message}` });
    }
  }

  // Resolves with the port it listens on (the real one when port is 0); without a
  // host it listens on every interface.
  listen(port, host) {
    return new Promise((resolve, reject) => {
      const onError = (err) => reject(err);
      this.server.once('error', onError);
      try {
        this.server.listen(port, host, () => {
          this.server.removeListener('error', onError);
          resolve(this.server.address().port);
        });
      } catch (err) {
        this.server.removeListener('error', onError);
        reject(err);
      }
    });
  }

  close() {
    return new Promise((resolve) => {
      if (!this.server.listening) {
        resolve();
        return;
      }
      this.server.close(() => resolve());
      this.server.closeAllConnections();
    });
  }
}

module.exports = { HttpServer, HttpError, sendJson, readJsonObject, MAX_BODY };
