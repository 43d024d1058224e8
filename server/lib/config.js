// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the server reads from its environment, decided once at start.

const path = require('node:path');

const DEFAULT_PORT = 8765;
const SERVER_ROOT = path.resolve(__dirname, '..');

// The application reads PORT the same way, so both sides agree on the port:
// an optional sign and digits only, anything else means the default.
function parsePort(text) {
  if (typeof text !== 'string' || !/^[+-]?[0-9]+$/.test(text)) return DEFAULT_PORT;
  const value = Number(text);
  return Number.isSafeInteger(value) ? value : NaN;
}

function readConfig(env = process.env, root = SERVER_ROOT) {
  const version = env.OSTRANE_VERSION || require(path.join(root, 'package.json')).version;
  return {
    port: parsePort(env.PORT),
    portText: env.PORT || String(DEFAULT_PORT),
    // Empty means nobody may use the control interface: there is no key to compare with.
    controlKey: env.OSTRANE_CONTROL || '',
    dataDir: env.OSTRANE_DATA || path.join(root, '.data'),
    helperPath: env.OSTRANE_HELPER || path.resolve(root, '..', 'build', 'bridge', 'hostbridge'),
    version,
    fixedPin: env.OSTRANE_PIN || '',
    updateFeed: env.OSTRANE_UPDATE_FEED || '',
    // Names besides its addresses and its own name by which devices reach this computer.
    hostNames: (env.OSTRANE_HOST_NAMES || '').split(',').map((n) => n.trim()).filter(Boolean),
  };
}

module.exports = { readConfig, parsePort, DEFAULT_PORT, SERVER_ROOT };
