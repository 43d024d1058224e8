// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The few things the server reads from session descriptions. The DTLS fingerprint,
// which both sides sign (peer_auth.js), is read here and nowhere else.

// { algorithm, value } of the description's a=fingerprint line (session or media level;
// WebRTC uses one certificate for the whole bundle), or null, also when it names more
// than one: a second print could let a certificate in that the signed one does not name.
function fingerprintOf(sdp) {
  const prints = new Set();
  let first = null;
  for (const match of String(sdp || '').matchAll(/^a=fingerprint:(\S+) ([0-9A-Fa-f:]+)\s*$/gm)) {
    const print = { algorithm: match[1].toLowerCase(), value: match[2].toUpperCase() };
    first = first || print;
    prints.add(`${print.algorithm} ${print.value}`);
  }
  return prints.size === 1 ? first : null;
}

// The media sections' kinds and directions, e.g. [{ kind: 'video', mid: 'video', direction: 'recvonly' }].
function mediaSections(sdp) {
  const sections = [];
  let current = null;
  for (const line of String(sdp || '').split(/\r?\n/)) {
    const m = /^m=(\w+) /.exec(line);
    if (m) {
      current = { kind: m[1], mid: '', direction: 'sendrecv', rejected: / 0 /.test(line.slice(0, line.indexOf('/') > 0 ? line.indexOf('/') : line.length)) };
      sections.push(current);
      continue;
    }
    if (!current) continue;
    const mid = /^a=mid:(\S+)/.exec(line);
    if (mid) current.mid = mid[1];
    const dir = /^a=(sendrecv|sendonly|recvonly|inactive)\s*$/.exec(line);
    if (dir) current.direction = dir[1];
  }
  return sections;
}

module.exports = { fingerprintOf, mediaSections };
