// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The computer's permissions as hostbridge reports them in its "status" messages,
// and the lines that tell the application when they change.

class Permissions {
  constructor(output) {
    this.output = output;
    this.ax = null; // unknown until the first status
    this.screen = null;
    this.knownWaiters = [];
  }

  get known() {
    return this.ax !== null;
  }

  // Resolves once the first status is in, or after timeoutMs (a hostbridge that never
  // reports must not keep the server from saying it runs).
  whenKnown(timeoutMs) {
    if (this.known) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(done, timeoutMs);
      const waiter = () => done();
      function done() {
        clearTimeout(timer);
        resolve();
      }
      this.knownWaiters.push(waiter);
    });
  }

  // Nothing more will come (hostbridge could not start): stop waiting.
  giveUp() {
    const waiters = this.knownWaiters;
    this.knownWaiters = [];
    for (const waiter of waiters) waiter();
  }

  get state() {
    return { ax: this.ax === true, screen: this.screen === true };
  }

  // hostbridge ended: nothing is known until the next one reports.
  forget() {
    this.ax = null;
    this.screen = null;
  }

  onMessage(message) {
    if (message.t !== 'status') return;
    const ax = message.ax === true;
    const screen = message.screen === true;
    if (ax !== this.ax) {
      if (ax) this.output.accessibilityAllowed(); else this.output.accessibilityMissing();
    }
    if (screen !== this.screen) {
      if (screen) this.output.screenAllowed(); else this.output.screenMissing();
    }
    this.ax = ax;
    this.screen = screen;
    this.giveUp();
  }
}

module.exports = { Permissions };
