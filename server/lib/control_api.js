// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The control interface of the tray application: /host/<action> and /link-code,
// answered only on loopback and only with the control key.

const { HttpError, sendJson, readJsonObject } = require('./http_server');
const { sameSecret } = require('./random');
const { checkChanges, checkName } = require('./settings');
const { SIDES } = require('./clients');

const KEY_HEADER = 'x-ostrane-control';

function fromLoopback(req) {
  const address = req.socket.remoteAddress || '';
  return address === '::1' || address.startsWith('127.') || address.startsWith('::ffff:127.');
}

function requireControl(req, controlKey) {
  if (!fromLoopback(req) || !sameSecret(req.headers[KEY_HEADER], controlKey)) {
    throw new HttpError(403, 'Wrong or missing control key.');
  }
}

function requireMethod(req, method) {
  if (req.method !== method) throw new HttpError(405, `Use ${method} for this request.`);
}

function connectionId(body) {
  if (!Number.isSafeInteger(body.id)) throw new HttpError(400, '"id" must be the connection\'s number.');
  return body.id;
}

// host: { data, clients, linkCodes, output, state(), ... } as the server composes them.
// A malformed request (wrong types, unknown keys or values) answers 400; a well-formed
// one that cannot be carried out (an empty name, a device that is gone) answers 200
// with "error", which the application shows to the user.
function addControlRoutes(http, host, controlKey) {
  const reply = (res, extra = {}) => sendJson(res, 200, { ok: true, ...extra, state: host.state() });
  const refuse = (res, error) => sendJson(res, 200, { ok: false, error, state: host.state() });

  const actions = {
    state: {
      method: 'GET',
      run: (req, res) => sendJson(res, 200, host.state()),
    },

    set: {
      method: 'POST',
      run: (req, res, body) => {
        const checked = checkChanges(body);
        if (checked.malformed) throw new HttpError(400, checked.error);
        if (checked.error) return refuse(res, checked.error);
        const changed = host.data.setSettings(checked.values);
        if (changed.includes('name')) host.output.macName(host.shownName());
        if (changed.length) host.settingsChanged(changed);
        // Reaching the computer over the internet is set up when the server starts.
        reply(res, changed.includes('remote') ? { restart: true } : {});
      },
    },

    device: {
      method: 'POST',
      run: (req, res, body) => {
        if (typeof body.id !== 'string') throw new HttpError(400, '"id" must be the device\'s identifier.');
        if (body.do !== 'rename' && body.do !== 'remove') throw new HttpError(400, '"do" must be "rename" or "remove".');
        let name;
        if (body.do === 'rename') {
          const checked = checkName(body.name);
          if (checked.malformed) throw new HttpError(400, checked.error);
          if (checked.error) return refuse(res, checked.error);
          if (!checked.value) return refuse(res, 'A device needs a name.');
          name = checked.value;
        }
        if (!host.data.device(body.id)) return refuse(res, 'This device is no longer linked.');
        if (body.do === 'rename') {
          host.data.updateDevice(body.id, { name });
        } else {
          host.data.removeDevice(body.id);
          // A removed device may not stay connected.
          for (const id of host.clients.ofDevice(body.id)) host.clients.disconnect(id);
        }
        reply(res);
      },
    },

    pin: {
      method: 'POST',
      run: (req, res) => {
        if (!host.data.renewPin()) {
          sendJson(res, 200, { ok: false, error: 'The PIN is fixed in the server\'s configuration.', state: host.state() });
          return;
        }
        host.output.pin(host.data.pin);
        reply(res);
      },
    },

    disconnect: {
      method: 'POST',
      run: (req, res, body) => {
        const id = connectionId(body);
        if (!host.clients.disconnect(id)) return refuse(res, 'This device is no longer connected.');
        reply(res);
      },
    },

    side: {
      method: 'POST',
      run: (req, res, body) => {
        const id = connectionId(body);
        if (!SIDES.includes(body.side)) throw new HttpError(400, `"side" must be one of: ${SIDES.join(', ')}.`);
        const client = host.clients.get(id);
        if (!client) return refuse(res, 'This device is no longer connected.');
        // Remembered per device, so its next extra screen stands on the same side.
        if (client.device) host.data.updateDevice(client.device, { side: body.side });
        host.clients.setSide(id, body.side);
        reply(res);
      },
    },
  };

  http.routePrefix('/host/', async (req, res, url) => {
    requireControl(req, controlKey);
    // Until the running line the permissions are not known yet; a state without them
    // would send the application into its setup.
    if (!host.ready) throw new HttpError(503, 'The server is still starting.');
    const name = url.pathname.slice('/host/'.length);
    const action = Object.hasOwn(actions, name) ? actions[name] : null;
    if (!action) throw new HttpError(404, `Unknown action: ${name}`);
    requireMethod(req, action.method);
    const body = action.method === 'POST' ? await readJsonObject(req) : null;
    action.run(req, res, body);
  });

  http.route('/link-code', (req, res, url) => {
    requireControl(req, controlKey);
    requireMethod(req, 'GET');
    const codes = host.linkCodes;
    if (url.searchParams.get('end') === '1') {
      codes.end();
      sendJson(res, 200, { ok: true });
      return;
    }
    sendJson(res, 200, url.searchParams.get('fresh') === '1' ? codes.fresh() : codes.current());
  });
}

module.exports = { addControlRoutes, KEY_HEADER };
