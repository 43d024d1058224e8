// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the application requires of a host state document: every required key with
// its JSON type, optional keys absent or of their type. Gives the problems found.

const isInt = (v) => Number.isSafeInteger(v);
const TYPES = {
  string: (v) => typeof v === 'string',
  boolean: (v) => typeof v === 'boolean',
  integer: isInt,
  object: (v) => v !== null && typeof v === 'object' && !Array.isArray(v),
  array: Array.isArray,
};

const SHAPES = {
  state: {
    name: 'string!', ownName: 'string!', port: 'integer!', pin: 'string!', pinFixed: 'boolean!', pinPaused: 'boolean!',
    addresses: 'array!', remote: 'object!', permissions: 'object!', settings: 'object!', apk: 'integer!',
    version: 'string', update: 'object', updates: 'boolean', devices: 'array!', clients: 'array!', curtain: 'boolean!',
  },
  remote: { on: 'boolean!', forcedOff: 'boolean!', online: 'integer!', of: 'integer!', relay: 'boolean!' },
  permissions: { ax: 'boolean!', screen: 'boolean!', known: 'boolean' },
  settings: {
    remote: 'boolean!', pinPairing: 'boolean!', notify: 'boolean!', clipboard: 'string!', sound: 'boolean!',
    lockOnLeave: 'string!', keepAwake: 'boolean!', stayReachable: 'boolean!', wakeOnConnect: 'boolean!', curtain: 'boolean!', name: 'string!',
  },
  update: { version: 'string!', url: 'string!' },
  device: { id: 'string!', name: 'string!', kind: 'string', paired: 'string', seen: 'string', connected: 'boolean!' },
  client: {
    id: 'integer!', device: 'string', name: 'string!', kind: 'string', since: 'string', rtt: 'integer',
    from: 'string!', relay: 'boolean!', idle: 'boolean!', screen: 'boolean!', extend: 'boolean!', side: 'string',
    w: 'integer!', h: 'integer!', curtain: 'boolean',
  },
};

function check(value, shape, where, problems) {
  for (const [key, rule] of Object.entries(shape)) {
    const required = rule.endsWith('!');
    const type = rule.replace('!', '');
    const v = value[key];
    if (v === undefined || v === null) {
      if (required) problems.push(`${where}.${key} is missing`);
    } else if (!TYPES[type](v)) {
      problems.push(`${where}.${key} is not ${type}`);
    }
  }
}

function hostStateProblems(doc) {
  const problems = [];
  if (!TYPES.object(doc)) return ['not an object'];
  check(doc, SHAPES.state, 'state', problems);
  for (const part of ['remote', 'permissions', 'settings', 'update']) {
    if (TYPES.object(doc[part])) check(doc[part], SHAPES[part], part, problems);
  }
  if (Array.isArray(doc.addresses) && !doc.addresses.every(TYPES.string)) problems.push('addresses holds a non-string');
  (doc.devices || []).forEach((d, i) => check(d, SHAPES.device, `devices[${i}]`, problems));
  (doc.clients || []).forEach((c, i) => check(c, SHAPES.client, `clients[${i}]`, problems));
  return problems;
}

module.exports = { hostStateProblems };
