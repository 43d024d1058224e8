// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the server keeps between runs: settings, linked devices and the PIN.
// Every change is written to disk before it takes effect in memory, so a change
// that could not be saved changes nothing.

const crypto = require('node:crypto');
const { randomDigits } = require('./random');
const { settingsFrom, DEFAULT_SETTINGS } = require('./settings');

const PIN_PATTERN = /^[0-9]{6}$/;
const WRONG_PIN_LIMIT = 10;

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
      // Wrong PINs tried since the PIN was renewed or PIN linking was switched on.
      wrongPins: Number.isSafeInteger(stored.wrongPins) && stored.wrongPins > 0 ? stored.wrongPins : 0,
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
  // PIN linking waits for the user after this many wrong PINs in all, from anywhere.
  get pinPaused() { return this.doc.wrongPins >= WRONG_PIN_LIMIT; }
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

  // Gives the keys whose value really changed. Switching PIN linking on (again) resumes it after wrong PINs.
  setSettings(values) {
    return this.change((doc) => {
      const changed = Object.keys(values).filter((k) => doc.settings[k] !== values[k]);
      Object.assign(doc.settings, values);
      if (values.pinPairing === true) doc.wrongPins = 0;
      return changed;
    });
  }

  renewPin() {
    if (this.pinFixed) return false;
    this.change((doc) => {
      doc.pin = newPin();
      doc.wrongPins = 0;
    });
    return true;
  }

  // Counts a wrong PIN; true when this one paused PIN linking.
  wrongPin() {
    return this.change((doc) => {
      doc.wrongPins += 1;
      return doc.wrongPins === WRONG_PIN_LIMIT;
    });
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

module.exports = { HostData, PIN_PATTERN, DEFAULT_SETTINGS, WRONG_PIN_LIMIT };
