// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The rendezvous's STUN and TURN servers (in the form browsers take) as libdatachannel
// takes them. A TURN user name of coturn's time-limited scheme holds a colon, which the
// "turn:user:pass@host" form would cut: TURN servers go as objects.

const ADDRESS = /^(stun|turns?):(\[[0-9a-fA-F:.]+\]|[^:?\s/@]+)(?::(\d{1,5}))?(?:\?transport=(udp|tcp))?$/;

function forLibrary(servers) {
  const list = [];
  for (const server of Array.isArray(servers) ? servers : []) {
    const urls = Array.isArray(server.urls) ? server.urls : [server.urls];
    for (const url of urls) {
      const m = ADDRESS.exec(String(url));
      if (!m) continue;
      const [, scheme, host, portText, transport] = m;
      const hostname = host.replace(/^\[|\]$/g, '');
      const port = Number(portText) || (scheme === 'turns' ? 5349 : 3478);
      if (scheme === 'stun') {
        list.push(`stun:${host}:${port}`);
        continue;
      }
      if (typeof server.username !== 'string' || typeof server.credential !== 'string') continue;
      const relayType = scheme === 'turns' ? 'TurnTls' : transport === 'tcp' ? 'TurnTcp' : 'TurnUdp';
      list.push({ hostname, port, username: server.username, password: server.credential, relayType });
    }
  }
  return list;
}

// Only what a browser needs, checked: the page builds its RTCPeerConnection from it.
function forDevice(servers) {
  const list = [];
  for (const server of Array.isArray(servers) ? servers : []) {
    const urls = (Array.isArray(server.urls) ? server.urls : [server.urls]).filter((u) => ADDRESS.test(String(u)));
    if (!urls.length) continue;
    const entry = { urls };
    if (typeof server.username === 'string' && typeof server.credential === 'string') {
      entry.username = server.username;
      entry.credential = server.credential;
    }
    list.push(entry);
  }
  return list;
}

module.exports = { forLibrary, forDevice };
