// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the rendezvous shares with the computer's server: the device page, the HTTP
// plumbing and the protocol's crypto module (link_crypto.mjs), one copy for all.

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

// The server's folder (the parts shared): inside the rendezvous's own folder where the
// package installs it, else beside it in the source tree.
const PACKAGED = path.resolve(__dirname, '..', 'server');
const SERVER_ROOT = process.env.HALVEK_SERVER_ROOT
  || (fs.existsSync(path.join(PACKAGED, 'lib', 'http_server.js')) ? PACKAGED : path.resolve(__dirname, '..', '..', 'server'));
const WEB_ROOT = path.join(SERVER_ROOT, 'web');

const { HttpServer, HttpError, sendJson, readJsonObject } = require(path.join(SERVER_ROOT, 'lib', 'http_server'));
const { addVendorRoutes, folderServer } = require(path.join(SERVER_ROOT, 'lib', 'static_files'));

function linkCrypto() {
  return import(pathToFileURL(path.join(WEB_ROOT, 'app', 'link_crypto.mjs')).href);
}

module.exports = { SERVER_ROOT, WEB_ROOT, HttpServer, HttpError, sendJson, readJsonObject, addVendorRoutes, folderServer, linkCrypto };
