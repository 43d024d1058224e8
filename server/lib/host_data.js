'use strict';
// What the server keeps between runs: settings, linked devices and the PIN.
// Every change is written to disk before it takes effect in memory, so a change
// that could not be saved changes nothing.

const crypto = require('node:crypto');
const { randomDigits } = require('./random');
const { settingsFrom, DEFAULT_SETTINGS } = require('./settings');

const PIN_PATTERN = /^[0-9]{6}$/;

function newPin() {
  return randomDigits(6);
}

function devicesFrom(stored) {
  if (!Array.isArray(stored)) return [];
  return stored.filter((d) => d && typeof d === 'object' && typeof d.id === 'string' && typeof d.name === 'string');
}

class HostData {
  // fixedPin: a PIN set by the server's configuration; it is never stored and cannot be renewed.
  constructor(store, { fixedPin = '', report = () => {} } = {}) {
    if (fixedPin && !PIN_PATTERN.test(fixedPin)) throw new Error('OSTRANE_PIN must be six digits.');
    this.store = store;
    this.fixedPin = fixedPin;
    const stored = store.load(report) || {};
    this.doc = {
      settings: settingsFrom(stored.settings),
      pin: typeof stored.pin === 'string' && PIN_PATTERN.test(stored.pin) ? stored.pin : newPin(),
      devices: devicesFrom(stored.devices),
      // The computer's signing key: devices learn its public half when they link.
      computerKey: typeof stored.computerKey === 'string' && /^[A-Za-z0-9_-]{43}$/.test(stored.computerKey)
        ? stored.computerKey : crypto.randomBytes(32).toString('base64url'),
    };
    // Write the defaults and a new PIN at once, so the PIN printed now is the PIN after a crash.
    if (JSON.stringify(stored) !== JSON.stringify(this.doc)) this.store.save(this.doc);
  }

  get settings() { return { ...this.doc.settings }; }
  get pin() { return this.fixedPin || this.doc.pin; }
  get pinFixed() { return this.fixedPin !== ''; }
  get devices() { return this.doc.devices.map((d) => ({ ...d })); }
  get computerSecretKey() { return Buffer.from(this.doc.computerKey, 'base64url'); }

  device(id) {
    const found = this.doc.devices.find((d) => d.id === id);
    return found ? { ...found } : null;
  }

  change(mutate) {
    const next = structuredClone(this.doc);
    const result = mutate(next);
    this.store.save(next);
    this.doc = next;
    return result;
  }

  // Gives the keys whose value really changed.
  setSettings(values) {
    return this.change((doc) => {
      const changed = Object.keys(values).filter((k) => doc.settings[k] !== values[k]);
      Object.assign(doc.settings, values);
      return changed;
    });
  }

  renewPin() {
    if (this.pinFixed) return false;
    this.change((doc) => { doc.pin = newPin(); });
    return true;
  }

  // For linking: fields beyond id, name, kind, paired and seen are the linking code's own.
  addDevice(fields) {
    const device = { id: crypto.randomBytes(8).toString('hex'), paired: new Date().toISOString(), ...fields };
    this.change((doc) => { doc.devices.push(device); });
    return { ...device };
  }

  updateDevice(id, fields) {
    return this.change((doc) => {
      const device = doc.devices.find((d) => d.id === id);
      if (!device) return false;
      Object.assign(device, fields);
      return true;
    });
  }

  removeDevice(id) {
    if (!this.device(id)) return false;
    this.change((doc) => { doc.devices = doc.devices.filter((d) => d.id !== id); });
    return true;
  }
}

module.exports = { HostData, PIN_PATTERN, DEFAULT_SETTINGS };
