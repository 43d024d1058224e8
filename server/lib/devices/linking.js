'use strict';
// Linking a device: with the PIN (same network, when allowed) or a one-use link
// code. The device gets an identifier and a token; only the token's hash is kept.

const { HttpError, sendJson, readJsonObject } = require('../http_server');
const { sameSecret } = require('../random');
const { checkName } = require('../settings');
const { newToken, hashToken } = require('./tokens');
const { AttemptLimit, InFlight } = require('./attempt_limit');

const KINDS = ['phone', 'tablet', 'computer'];
const LINK_BODY_LIMIT = 4096;

function screenSide(value) {
  return Number.isInteger(value) && value >= 0 && value <= 100000 ? value : 0;
}

// host: { data, linkCodes, output, shownName(), config }
function addLinkRoutes(http, host, { now = () => Date.now() } = {}) {
  const attempts = new AttemptLimit({ now });
  // Many addresses (an IPv6 prefix holds plenty) must not add up to a PIN search either.
  const everyone = new AttemptLimit({ now, limit: 20 });
  const inFlight = new InFlight(2);

  http.route('/api/hello', (req, res) => {
    if (req.method !== 'GET') throw new HttpError(405, 'Use GET for this request.');
    sendJson(res, 200, {
      name: host.shownName(),
      pinPairing: host.data.settings.pinPairing,
      version: host.config.version,
    });
  });

  http.route('/api/link', async (req, res) => {
    if (req.method !== 'POST') throw new HttpError(405, 'Use POST for this request.');
    const address = req.socket.remoteAddress || '';
    if (!inFlight.enter(address)) {
      res.setHeader('Retry-After', '1');
      throw new HttpError(429, 'Another link request from this address is still being handled. Try again in a moment.');
    }
    try {
      await link(req, res, address);
    } finally {
      inFlight.leave(address);
    }
  });

  async function link(req, res, address) {
    const wait = Math.max(attempts.waitSeconds(address), everyone.waitSeconds('*'));
    if (wait > 0) {
      res.setHeader('Retry-After', String(wait));
      throw new HttpError(429, `Too many wrong tries. Try again in ${wait} seconds.`);
    }
    const mine = attempts.reserve(address);
    const all = everyone.reserve('*');
    let wrong = false;
    try {
      await evaluate(req, res, () => { wrong = true; });
    } finally {
      // Only a wrong secret keeps its place; a link or a malformed request gives it back.
      if (!wrong) {
        attempts.refund(address, mine);
        everyone.refund('*', all);
      }
    }
  }

  async function evaluate(req, res, wrongSecret) {
    const body = await readJsonObject(req, LINK_BODY_LIMIT);
    const named = checkName(body.name === undefined ? '' : body.name);
    if (named.error) throw new HttpError(400, named.error);
    const pin = body.pin;
    const code = body.code;
    if ((pin === undefined) === (code === undefined)) throw new HttpError(400, 'Send either the PIN or a link code.');
    if (pin !== undefined && typeof pin !== 'string') throw new HttpError(400, 'The PIN must be text.');
    if (code !== undefined && typeof code !== 'string') throw new HttpError(400, 'The link code must be text.');

    if (pin !== undefined) {
      if (!host.data.settings.pinPairing) {
        throw new HttpError(403, 'Linking with the PIN is switched off on the computer. Use a link code instead.');
      }
      if (!sameSecret(pin.trim(), host.data.pin)) {
        wrongSecret();
        throw new HttpError(403, 'Wrong PIN. Check the PIN shown on the computer.');
      }
    } else if (!host.linkCodes.use(code)) {
      wrongSecret();
      throw new HttpError(403, 'This link code is not valid: it was used already or has run out. Ask the computer for a new one.');
    }

    const token = newToken();
    const device = host.data.addDevice({
      name: named.value || 'Device',
      kind: KINDS.includes(body.kind) ? body.kind : 'tablet',
      w: screenSide(body.w),
      h: screenSide(body.h),
      tokenHash: hashToken(token),
      via: pin !== undefined ? 'pin' : 'code',
    });
    if (code !== undefined) host.output.pairedWithCode(device.name);
    sendJson(res, 200, { device: device.id, token, name: host.shownName() });
  }
}

module.exports = { addLinkRoutes, KINDS };
