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

// Reach over the internet: on when switched on and a rendezvous is named; online while the
// computer's connection to it stands ("of": the one rendezvous it keeps); relay while a
// device that came through it has its connection through a TURN relay.
function remoteState(settings, remote, live) {
  const on = settings.remote === true && settings.rendezvous !== '';
  const online = on && remote && remote.online ? 1 : 0;
  const relay = live.some((c) => c.from === 'internet' && c.relay === true);
  return { on, forcedOff: false, online, of: on ? 1 : 0, relay };
}

// parts: data (HostData), clients (Clients), permissions, ownName, port, addresses, version, update,
// updates (whether it looks for updates at all: a feed is configured), curtain (whether
// the curtain is up now), remote (the RendezvousLink, or null).
function hostState({ data, clients, permissions, ownName, port, addresses, version, update, updates, curtain = false, remote = null }) {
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
    remote: remoteState(settings, remote, live),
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
  // The device page at the rendezvous, while the computer is online there (the Connect pane links to it).
  if (remote && remote.online && remote.page) state.page = remote.page;
  if (updates !== undefined) state.updates = updates;
  return state;
}

module.exports = { hostState };
