// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// STUN and TURN servers for one party, with coturn's time-limited credentials
// ("use-auth-secret"): the user name is the expiry time in Unix seconds, a colon and a
// name; the password is the base64 of HMAC-SHA1 of the user name, keyed with the secret
// that the rendezvous and coturn share. Nobody stores them; they run out by themselves.

const crypto = require('node:crypto');

// turn: { urls, secret, ttlSeconds } or null; stun: list of "stun:" addresses.
// Gives the servers in the form browsers take (RTCIceServer) and when the credentials end (ms).
function iceServers({ stun = [], turn = null }, name, nowMs = Date.now()) {
  const servers = [];
  if (stun.length) servers.push({ urls: [...stun] });
  let until = 0;
  if (turn && turn.urls.length) {
    const expiry = Math.floor(nowMs / 1000) + turn.ttlSeconds;
    const username = `${expiry}:${name}`;
    const credential = crypto.createHmac('sha1', turn.secret).update(username).digest('base64');
    servers.push({ urls: [...turn.urls], username, credential });
    until = expiry * 1000;
  }
  return { servers, until };
}

module.exports = { iceServers };
