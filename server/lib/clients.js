// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The devices connected right now. The device protocol adds and removes them;
// the control interface lists them, ends them and places their extra screens.

const SIDES = ['left', 'right', 'above', 'below'];

class Clients {
  constructor(output, { now = () => Date.now() } = {}) {
    this.output = output;
    this.now = now;
    this.nextId = 1;
    this.byId = new Map();
  }

  // fields: the connection's facts (device, name, kind, from, relay, idle, screen,
  // extend, side, w, h, rtt). hooks.close ends the connection; hooks.side moves its
  // extra screen. Both are called by the control interface.
  add(fields, hooks = {}) {
    const id = this.nextId++;
    const client = {
      info: {
        id,
        name: String(fields.name || 'Device'),
        from: 'lan', relay: false, idle: false, screen: false, extend: false, w: 0, h: 0,
        since: new Date(this.now()).toISOString(),
        ...fields,
      },
      hooks,
    };
    client.info.id = id;
    this.byId.set(id, client);
    this.output.deviceConnected(client.info.name);
    return id;
  }

  update(id, fields) {
    const client = this.byId.get(id);
    if (client) Object.assign(client.info, fields, { id });
  }

  remove(id) {
    const client = this.byId.get(id);
    if (!client) return false;
    this.byId.delete(id);
    this.output.deviceDisconnected(client.info.name);
    return true;
  }

  has(id) { return this.byId.has(id); }

  get(id) {
    const client = this.byId.get(id);
    return client ? { ...client.info } : null;
  }

  list() {
    return [...this.byId.values()].map((c) => ({ ...c.info }));
  }

  ofDevice(deviceId) {
    return this.list().filter((c) => c.device === deviceId).map((c) => c.id);
  }

  // Ends the connection through its own hook; without one it is simply dropped.
  disconnect(id) {
    const client = this.byId.get(id);
    if (!client) return false;
    if (client.hooks.close) client.hooks.close();
    this.remove(id);
    return true;
  }

  setSide(id, side) {
    const client = this.byId.get(id);
    if (!client) return false;
    client.info.side = side;
    if (client.hooks.side) client.hooks.side(side);
    return true;
  }
}

module.exports = { Clients, SIDES };
