// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The web application's files, served as they are from one folder.

const fs = require('node:fs');
const path = require('node:path');
const { HttpError } = require('./http_server');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webm': 'video/webm',
  '.mp4': 'video/mp4',
  '.json': 'application/manifest+json',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of folder `root` for addresses under `strip` ("/" gives index.html).
function folderServer(root, strip = '') {
  const base = path.resolve(root);
  return (req, res, url) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') throw new HttpError(405, 'Use GET for this request.');
    let relative;
    try {
      relative = decodeURIComponent(url.pathname === '/' ? '/index.html' : (strip ? url.pathname.slice(strip.length - 1) : url.pathname));
    } catch {
      throw new HttpError(400, 'Bad request address.');
    }
    const file = path.resolve(base, '.' + relative);
    // Only files inside the folder, whatever the address says.
    if (!file.startsWith(base + path.sep) || !Object.hasOwn(TYPES, path.extname(file))) throw new HttpError(404, 'Not found.');
    let body;
    try {
      body = fs.readFileSync(file);
    } catch {
      throw new HttpError(404, 'Not found.');
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)],
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    res.end(req.method === 'HEAD' ? undefined : body);
  };
}

// Routes every path under prefix to a file of root; "/" gives index.html.
function addStaticRoutes(http, root, prefixes) {
  const serve = folderServer(root);
  http.route('/', serve);
  // Browsers look for the web-app manifest where the page names it, beside the page.
  http.route('/manifest.webmanifest', serve);
  for (const prefix of prefixes) http.routePrefix(prefix, serve);
}

// The page's crypto libraries, as the ES modules their packages ship.
function addVendorRoutes(http) {
  for (const [prefix, entry] of [['/vendor/noble-curves/', '@noble/curves/nist.js'], ['/vendor/noble-hashes/', '@noble/hashes/sha2.js']]) {
    const esm = path.join(path.dirname(require.resolve(entry)), 'esm');
    http.routePrefix(prefix, folderServer(esm, prefix));
  }
}

module.exports = { addStaticRoutes, addVendorRoutes, folderServer };
