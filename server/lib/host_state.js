// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The host state document that the application reads: every required key, always.

function deviceEntry(device, connected) {
  const entry = { id: device.id, name: device.name, connected };
  for (const key of ['kind', 'paired', 'seen']) {
    if (typeof device[key] === 'string') entry[key] = device[key];
  }
  return entry;
}

function clientEntry(client) {
  const entry = {
    id: client.id,
    name: String(client.name),
    from: String(client.from),
    relay: client.relay === true,
    idle: client.idle === true,
    screen: client.screen === true,
    extend: client.extend === true,
    w: Math.trunc(Number(client.w) || 0),
    h: Math.trunc(Number(client.h) || 0),
  };
  for (const key of ['device', 'kind', 'since', 'side']) {
    if (typeof client[key] === 'string') entry[key] = client[key];
  }
  if (client.curtain === true) entry.curtain = true;
  if (Number.isFinite(client.rtt)) entry.rtt = Math.round(client.rtt);
  return entry;
}

// parts: data (HostData), clients (Clients), permissions, ownName, port, addresses, version, update,
// updates (whether it looks for updates at all: a feed is configured), curtain (whether
// the curtain is up now).
function hostState({ data, clients, permissions, ownName, port, addresses, version, update, updates, curtain = false }) {
  const settings = data.settings;
  const live = clients.list();
  const connectedDevices = new Set(live.map((c) => c.device).filter(Boolean));
  const state = {
    name: settings.name || ownName,
    ownName,
    port,
    pin: data.pin,
    pinFixed: data.pinFixed,
    // Wrong PINs were tried: PIN linking waits until the PIN is renewed or switched on again.
    pinPaused: data.pinPaused,
    addresses: [...addresses],
    // No internet relay in this server: reaching it over the internet is off, whatever
    // the kept setting says, and cannot be switched on from the application.
    remote: { on: false, forcedOff: true, online: 0, of: 0, relay: false },
    // "known": false (only then present) while hostbridge has not reported: nothing is to be
    // decided on the two values then.
    permissions: { ax: permissions.ax === true, screen: permissions.screen === true, ...(permissions.known === false ? { known: false } : {}) },
    settings,
    apk: 0,
    version,
    devices: data.devices.map((d) => deviceEntry(d, connectedDevices.has(d.id))),
    clients: live.map(clientEntry),
    curtain: curtain === true,
  };
  if (update) state.update = { version: update.version, url: update.url };
  if (updates !== undefined) state.updates = updates;
  return state;
}

module.exports = { hostState };
