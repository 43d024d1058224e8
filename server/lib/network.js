// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The computer's name and the addresses devices on its networks can reach.

const fs = require('node:fs');
const os = require('node:os');

// The name people gave the computer (systemd's pretty host name) before its host name.
function machineName(machineInfo = '/etc/machine-info') {
  try {
    const text = fs.readFileSync(machineInfo, 'utf8');
    const match = /^PRETTY_HOSTNAME=(.*)$/m.exec(text);
    if (match) {
      const pretty = match[1].trim().replace(/^"(.*)"$/, '$1').replace(/^'(.*)'$/, '$1').trim();
      if (pretty) return pretty;
    }
  } catch { /* no machine-info: use the host name */ }
  return os.hostname().replace(/\.local$/, '');
}

// IPv4 addresses of the network interfaces, each with the port. Without any
// network the loopback address stands in, so the port is always told.
function addresses(port, interfaces = os.networkInterfaces()) {
  const list = [];
  for (const entries of Object.values(interfaces)) {
    for (const entry of entries || []) {
      if (entry.internal || entry.family !== 'IPv4' && entry.family !== 4) continue;
      list.push(`${entry.address}:${port}`);
    }
  }
  return list.length ? list : [`127.0.0.1:${port}`];
}

module.exports = { machineName, addresses };
