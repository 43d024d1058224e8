// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Linking a device with the PIN (same network, when allowed) or a one-use link code,
// without either travelling: a password-authenticated key exchange in two requests
// (see link_crypto.mjs). The device ends up with its own signing key, known to the
// computer by its public half only, and with the computer's public key.

const { HttpError, sendJson, readJsonObject } = require('../http_server');
const { checkName } = require('../settings');
const { AttemptLimit, InFlight } = require('./attempt_limit');
const { LinkExchanges } = require('./link_exchanges');
const { WRONG_PIN_LIMIT } = require('../host_data');
const { sameSecret } = require('../random');

const KINDS = ['phone', 'tablet', 'computer'];
const LINK_BODY_LIMIT = 4096;
const PIN_PAUSED = 'Linking with the PIN is paused on the computer because wrong PINs were tried. Link with a link code or the QR code, or renew the PIN on the computer.';

function screenSide(value) {
  return Number.isInteger(value) && value >= 0 && value <= 100000 ? value : 0;
}

// host: { data, linkCodes, output, shownName(), config, linkCrypto, computerKey() }
function addLinkRoutes(http, host, { now = () => Date.now() } = {}) {
  // Per address, each way its own: guessing PINs never holds up a link code. Many addresses
  // (an IPv6 prefix holds plenty) do not add up to a PIN search either: after a few wrong
  // PINs in all, PIN linking pauses (host_data.js). Codes are long, used once and short-lived.
  const attempts = { pin: new AttemptLimit({ now }), code: new AttemptLimit({ now }) };
  const exchanges = new LinkExchanges({ now, perAddress: 2 });
  // Requests of one address handled at once: a burst waits its turn or is refused.
  const inFlight = new InFlight(2);
  const crypto = () => host.linkCrypto;

  const pinAllowed = () => host.data.settings.pinPairing && !host.data.pinPaused;
  // Each try, refused or linked, is a line: where from, how and when, never the secret.
  const note = (what, address) => {
    const from = address.replace(/^::ffff:(?=\d+\.\d+\.\d+\.\d+$)/, '') || 'an unknown address';
    host.output.line(`Linking: ${what} from ${from} at ${new Date(now()).toISOString()}.`);
  };

  http.route('/api/hello', (req, res) => {
    if (req.method !== 'GET') throw new HttpError(405, 'Use GET for this request.');
    sendJson(res, 200, {
      name: host.shownName(),
      pinPairing: pinAllowed(),
      version: host.config.version,
      protocol: crypto().PROTOCOL,
    });
  });

  // First step: the device's share of the exchange and its public key. Every start counts
  // as an attempt before anything is evaluated, so parallel guesses gain nothing.
  http.route('/api/link/start', async (req, res) => {
    if (req.method !== 'POST') throw new HttpError(405, 'Use POST for this request.');
    const address = req.socket.remoteAddress || '';
    if (!inFlight.enter(address)) {
      res.setHeader('Retry-After', '1');
      throw new HttpError(429, 'Another link request from this address is still being handled. Try again in a moment.');
    }
    try {
      await start(req, res, address);
    } finally {
      inFlight.leave(address);
    }
  });

  async function start(req, res, address) {
    const body = await readJsonObject(req, LINK_BODY_LIMIT);
    const named = checkName(body.name === undefined ? '' : body.name);
    if (named.error) throw new HttpError(400, named.error);
    if (body.via !== 'pin' && body.via !== 'code') throw new HttpError(400, 'Say whether this links with the PIN or a link code.');
    const L = crypto();
    const share = L.fromBase64url(body.share);
    const deviceKey = L.fromBase64url(body.key);
    if (!share || share.length !== 65) throw new HttpError(400, 'The exchange\'s first message is missing or malformed.');
    if (!deviceKey || deviceKey.length !== 32) throw new HttpError(400, 'The device\'s public key is missing or malformed.');

    const limit = attempts[body.via];
    const wait = limit.waitSeconds(address);
    if (wait > 0) {
      res.setHeader('Retry-After', String(wait));
      throw new HttpError(429, `Too many wrong tries. Try again in ${wait} seconds.`);
    }
    if (!exchanges.roomFor(address)) {
      res.setHeader('Retry-After', '5');
      throw new HttpError(429, 'Too many links are being made at once. Try again in a few seconds.');
    }
    // The PIN is for the same network: over the internet it would be one guess among a million.
    if (body.via === 'pin' && req.viaRendezvous) {
      throw new HttpError(403, 'Over the internet a device links with a link code. Ask the computer for one.');
    }
    if (body.via === 'pin') refuseUnlessPinAllowed();
    const reserved = { address, attempt: limit.reserve(address) };

    let secret;
    let code = null;
    if (body.via === 'pin') {
      secret = host.data.pin;
    } else {
      code = host.linkCodes.live();
      if (!code) throw new HttpError(403, 'This link code is not valid: it was used already or has run out. Ask the computer for a new one.');
      secret = code.text;
    }
    const computerKey = host.computerKey();
    const state = L.spakeStart('B', L.passwordScalar(secret));
    // What the device says of itself is bound into the exchange as it was sent: nobody in between changes it.
    const about = { name: body.name, kind: body.kind, w: body.w, h: body.h };
    const keys = L.spakeFinish(state, share, { aad: L.linkAad(body.via, deviceKey, computerKey.publicKey, about) });
    if (!keys) throw new HttpError(400, 'The exchange\'s first message is not a valid point.');
    const id = exchanges.add(address, {
      via: body.via,
      code,
      // The PIN it started with: a PIN renewed meanwhile ends the exchange.
      pin: body.via === 'pin' ? secret : null,
      keys,
      deviceKey,
      name: named.value || 'Device',
      kind: KINDS.includes(body.kind) ? body.kind : 'tablet',
      w: screenSide(body.w),
      h: screenSide(body.h),
      reserved,
    });
    sendJson(res, 200, { exchange: id, share: L.toBase64url(state.share), computer: L.toBase64url(computerKey.publicKey) });
  }

  // Second step: the device's key confirmation. Only a device that knew the PIN or code
  // can make it; the answer carries the computer's confirmation, so the device knows the
  // same of the computer.
  http.route('/api/link/finish', async (req, res) => {
    if (req.method !== 'POST') throw new HttpError(405, 'Use POST for this request.');
    const body = await readJsonObject(req, LINK_BODY_LIMIT);
    const L = crypto();
    const address = req.socket.remoteAddress || '';
    // Only the address that started it may finish it; anyone else's try leaves it as it is.
    const pending = exchanges.take(body.exchange, address);
    if (!pending) throw new HttpError(403, 'This linking attempt has run out. Start again.');
    const wrong = pending.via === 'pin'
      ? 'Wrong PIN. Check the PIN shown on the computer.'
      : 'This link code is not valid: it was used already or has run out. Ask the computer for a new one.';
    // Still allowed, and still the same secret as when it started.
    if (pending.via === 'pin') {
      refuseUnlessPinAllowed();
      if (!sameSecret(pending.pin, host.data.pin)) throw new HttpError(403, 'The PIN was renewed on the computer meanwhile. Start again with the new PIN.');
    } else if (!host.linkCodes.live() || host.linkCodes.live() !== pending.code) {
      note('a link code that ran out or was replaced', address);
      throw new HttpError(403, wrong);
    }
    const confirm = L.fromBase64url(body.confirm);
    if (!confirm || !L.sameBytes(confirm, pending.keys.confirmA)) {
      if (pending.via === 'pin') {
        note('a wrong PIN', address);
        if (host.data.wrongPin()) {
          host.output.line(`Linking with the PIN is paused after ${WRONG_PIN_LIMIT} wrong PINs. Linking with a link code or the QR code still works; renewing the PIN resumes it.`);
        }
      } else {
        note('a wrong link code', address);
      }
      throw new HttpError(403, wrong);
    }
    // The code is used up only by a confirmed link, and only if it is still the live one.
    if (pending.code && !host.linkCodes.use(pending.code.text)) throw new HttpError(403, wrong);

    const device = host.data.addDevice({
      name: pending.name,
      kind: pending.kind,
      w: pending.w,
      h: pending.h,
      publicKey: L.toBase64url(pending.deviceKey),
      via: pending.via,
    });
    // A right answer does not count against the limits.
    attempts[pending.via].refund(pending.reserved.address, pending.reserved.attempt);
    note(pending.via === 'pin' ? 'a device linked with the PIN' : 'a device linked with a link code', address);
    if (pending.via === 'code') host.output.pairedWithCode(device.name);
    sendJson(res, 200, { device: device.id, name: host.shownName(), confirm: L.toBase64url(pending.keys.confirmB) });
  });

  function refuseUnlessPinAllowed() {
    if (!host.data.settings.pinPairing) {
      throw new HttpError(403, 'Linking with the PIN is switched off on the computer. Use a link code instead.');
    }
    if (host.data.pinPaused) throw new HttpError(403, PIN_PAUSED);
  }
}

module.exports = { addLinkRoutes, KINDS, PIN_PAUSED };
