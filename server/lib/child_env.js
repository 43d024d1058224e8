// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The environments of the programs the server starts. The server's own secrets
// stay with the server; a desktop tool gets only what finds the session and the
// user's language.

// The server's secrets: the control key and a PIN fixed by configuration.
const SECRETS = ['OSTRANE_CONTROL', 'OSTRANE_PIN'];

const TOOL_KEYS = [
  'PATH', 'HOME', 'USER', 'LOGNAME', 'LANG', 'LANGUAGE',
  'DISPLAY', 'XAUTHORITY', 'WAYLAND_DISPLAY', 'XDG_RUNTIME_DIR', 'XDG_SESSION_ID', 'XDG_SEAT',
  'XDG_CURRENT_DESKTOP', 'DBUS_SESSION_BUS_ADDRESS', 'DBUS_SYSTEM_BUS_ADDRESS',
];

// hostbridge finds its desktop and back-end through many variables: everything but the secrets.
function hostbridgeEnv(env) {
  const out = { ...env };
  for (const key of SECRETS) delete out[key];
  return out;
}

// systemd-inhibit, xset, loginctl: the session and the language, nothing else.
function toolEnv(env) {
  const out = {};
  for (const [key, value] of Object.entries(env)) {
    if (value !== undefined && (TOOL_KEYS.includes(key) || key.startsWith('LC_'))) out[key] = value;
  }
  return out;
}

module.exports = { hostbridgeEnv, toolEnv, SECRETS };
