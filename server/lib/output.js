'use strict';
// The lines the application reads from the server's output. Their beginnings are
// matched by the application, so keep them exactly as they are.

// A name from outside must never start a line of its own in the application's reader.
function oneLine(text) {
  return String(text).replace(/[\u0000-\u001f\u007f\u2028\u2029]+/g, ' ').trim();
}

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
  portInUse(host, port) {
    const other = port < 65535 ? port + 1 : 8765;
    this.line(`Could not listen on ${host}:${port}: the port is in use (EADDRINUSE). `
      + `Quit the program that uses it, or choose another port with PORT, for example PORT=${other}`);
  }
  couldNotListen(host, port, reason) { this.line(`Could not listen on ${host}:${port}: ${reason}`); }
  accessibilityMissing() { this.line('Accessibility permission missing: mouse and keyboard control is blocked.'); }
  accessibilityAllowed() { this.line('Accessibility is allowed.'); }
  screenMissing() { this.line('Screen Recording permission missing: the screen cannot be shown.'); }
  screenAllowed() { this.line('Screen Recording is allowed.'); }
  updateAvailable(version, url) { this.line(`Update available: ${version} (${url})`); }
}

module.exports = { Output, oneLine };
