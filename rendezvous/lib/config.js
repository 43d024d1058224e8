// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The rendezvous's configuration file (JSON), checked once at start: a mistake stops
// it with a sentence that names the key, never a guess.

const fs = require('node:fs');

const LIMITS = Object.freeze({
  connectionsPerAddress: 32, // WebSockets of one address at once (devices and computers)
  requestsPerMinute: 240, // page loads, linking steps and new connections of one address
  devicesPerComputer: 16, // device connections one computer takes at once
  requestsPerComputer: 16, // linking requests waiting for one computer at once
  computers: 10_000, // computers connected to this instance
  idleSeconds: 60, // a device connection with no traffic either way is closed after this
  deviceMessageBytes: 128 * 1024, // one message from a device
  computerMessageBytes: 1024 * 1024, // one message from a computer (it carries its devices' offers)
});

class ConfigError extends Error {}

function fail(text) {
  throw new ConfigError(text);
}

function strings(value, key) {
  if (value === undefined) return [];
  if (!Array.isArray(value) || !value.every((v) => typeof v === 'string' && v)) fail(`"${key}" must be a list of addresses.`);
  return value;
}

// raw: the parsed file; readFile: how a named secret or certificate file is read.
function checkConfig(raw, readFile = (file) => fs.readFileSync(file)) {
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) fail('The configuration must be a JSON object.');
  let publicUrl;
  try {
    publicUrl = new URL(raw.publicUrl);
  } catch {
    fail('"publicUrl" must be the address devices open, such as "https://rendezvous.example.org".');
  }
  if (publicUrl.protocol !== 'https:') fail('"publicUrl" must begin with https:// (the device page needs a secure origin).');
  const port = raw.port === undefined ? 443 : raw.port;
  if (!Number.isInteger(port) || port < 0 || port > 65535) fail('"port" must be a port number.');
  let tls = null;
  if (raw.tls !== undefined && raw.tls !== null) {
    if (typeof raw.tls.cert !== 'string' || typeof raw.tls.key !== 'string') fail('"tls" needs "cert" and "key", the paths of the certificate and key files.');
    try {
      tls = { cert: readFile(raw.tls.cert), key: readFile(raw.tls.key) };
    } catch (err) {
      fail(`Could not read the certificate or key file: ${err.message}`);
    }
  }
  let turn = null;
  if (raw.turn !== undefined && raw.turn !== null) {
    const urls = strings(raw.turn.urls, 'turn.urls');
    if (!urls.every((u) => /^turns?:/.test(u))) fail('"turn.urls" must be turn: or turns: addresses.');
    let secret = raw.turn.secret;
    if (raw.turn.secretFile !== undefined) {
      try {
        secret = String(readFile(raw.turn.secretFile)).trim();
      } catch (err) {
        fail(`Could not read "turn.secretFile": ${err.message}`);
      }
    }
    if (typeof secret !== 'string' || secret.length < 16) fail('"turn.secret" (or the file "turn.secretFile") must hold the secret shared with coturn, at least 16 characters.');
    const ttlSeconds = raw.turn.ttlSeconds === undefined ? 600 : raw.turn.ttlSeconds;
    if (!Number.isInteger(ttlSeconds) || ttlSeconds < 60 || ttlSeconds > 86_400) fail('"turn.ttlSeconds" must be between 60 and 86400.');
    turn = { urls, secret, ttlSeconds };
  }
  const stun = strings(raw.stun, 'stun');
  if (!stun.every((u) => /^stun:/.test(u))) fail('"stun" must be stun: addresses.');
  if (raw.redis !== undefined && raw.redis !== null && !/^rediss?:\/\//.test(String(raw.redis))) fail('"redis" must be a redis:// address.');
  const limits = { ...LIMITS };
  for (const [key, value] of Object.entries(raw.limits || {})) {
    if (!Object.hasOwn(LIMITS, key)) fail(`Unknown limit: "${key}".`);
    if (!Number.isInteger(value) || value < 1) fail(`"limits.${key}" must be a positive whole number.`);
    limits[key] = value;
  }
  return {
    publicUrl: publicUrl.origin,
    // What computers sign: the service's own name, so a challenge cannot be carried elsewhere.
    service: publicUrl.host,
    port,
    host: typeof raw.host === 'string' ? raw.host : undefined,
    tls,
    trustProxy: raw.trustProxy === true,
    stun,
    turn,
    redis: raw.redis || null,
    limits,
  };
}

function readConfig(file) {
  let raw;
  try {
    raw = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (err) {
    fail(`Could not read the configuration ${file}: ${err.message}`);
  }
  return checkConfig(raw);
}

module.exports = { checkConfig, readConfig, ConfigError, LIMITS };
