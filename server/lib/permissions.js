'use strict';
// The computer's permissions as hostbridge reports them in its "status" messages,
// and the lines that tell the application when they change.

class Permissions {
  constructor(output) {
    this.output = output;
    this.ax = null; // unknown until the first status
    this.screen = null;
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
  }
}

module.exports = { Permissions };
