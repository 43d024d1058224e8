// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The lines the application reads from the server's output. Their beginnings are
// matched by the application, so keep them exactly as they are.

// A name from outside must never start a line of its own in the application's reader.
function oneLine(text) {
  return String(text).replace(/[\u0000-\u001f\u007f\u2028\u2029]+/g, ' ').trim();
}

// The permission lines: macOS's own names for the two permissions there, and what they are
// elsewhere (an X11 or Wayland desktop has no Accessibility or Screen Recording setting).
// The application matches their beginnings.
const PERMISSION_LINES = process.platform === 'darwin' ? {
  axAllowed: 'Accessibility is allowed.',
  axMissing: 'Accessibility permission missing: mouse and keyboard control is blocked.',
  screenAllowed: 'Screen Recording is allowed.',
  screenMissing: 'Screen Recording permission missing: the screen cannot be shown.',
} : {
  axAllowed: 'Pointer and keyboard control is allowed.',
  axMissing: 'Pointer and keyboard control is not allowed: mouse and keyboard control is blocked.',
  screenAllowed: 'Screen capture is allowed.',
  screenMissing: 'Screen capture is not allowed: the screen cannot be shown.',
};

class Output {
  constructor(write = (line) => process.stdout.write(line + '\n')) {
    this.write = write;
  }

  line(text) { this.write(oneLine(text)); }

  running(url) { this.line(`Halvek is running at ${url}`); }
  // "Mac name:" on a Mac, as the application there reads it; "Computer name:" elsewhere.
  macName(name) { this.line(`${process.platform === 'darwin' ? 'Mac' : 'Computer'} name: ${name}`); }
  address(address) { this.line(`Address: ${address}`); }
  deviceAddress(url) { this.line(`Open on a phone or tablet: ${url}`); }
  pin(pin) { this.line(`PIN: ${pin}`); }
  deviceConnected(name) { this.line(`Device connected: ${name}`); }
  deviceDisconnected(name) { this.line(`Device disconnected: ${name}`); }
  pairedWithCode(name) { this.line(`Paired with the link code: ${name}`); }
  // The server listens on every address of the computer, so the lines name the port alone.
  portInUse(port) {
    const other = port < 65535 ? port + 1 : 8765;
    this.line(`Could not listen on port ${port} (every address of this computer): another program uses it (EADDRINUSE). `
      + `Quit that program, or choose another port with PORT, for example PORT=${other}`);
  }
  couldNotListen(port, reason) { this.line(`Could not listen on port ${port} (every address of this computer): ${reason}`); }
  accessibilityMissing() { this.line(PERMISSION_LINES.axMissing); }
  accessibilityAllowed() { this.line(PERMISSION_LINES.axAllowed); }
  screenMissing() { this.line(PERMISSION_LINES.screenMissing); }
  screenAllowed() { this.line(PERMISSION_LINES.screenAllowed); }
  updateAvailable(version, url) { this.line(`Update available: ${version} (${url})`); }
}

module.exports = { Output, oneLine, PERMISSION_LINES };
