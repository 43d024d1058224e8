'use strict';
// The few things the server reads from session descriptions. The DTLS fingerprint
// is read here and nowhere else, so that a later check of it (a MAC keyed by the
// device's secret over both fingerprints and both nonces) has one place to look.

// { algorithm, value } of the description's first a=fingerprint line (session or
// media level; WebRTC uses one certificate for the whole bundle), or null.
function fingerprintOf(sdp) {
  const match = /^a=fingerprint:(\S+) ([0-9A-Fa-f:]+)\s*$/m.exec(String(sdp || ''));
  return match ? { algorithm: match[1].toLowerCase(), value: match[2].toUpperCase() } : null;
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
