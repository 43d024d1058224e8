// SPDX-License-Identifier: GPL-3.0-or-later
// The link to the computer: linking over HTTP by a key exchange on the PIN or link
// code, then one WebSocket that comes back by itself after a dropped connection, on
// which the device proves itself with its own key, without linking again. Every message
// but that hello, the pings and the WebRTC signalling then travels on the encrypted
// channel (rtc.js ChannelLink); the connection is live once the channel is.

import * as L from './link_crypto.mjs';
import { t } from './i18n.js';
import { ChannelLink, PeerSigner } from './rtc.js';
import { newDeviceKey, loadLink, forgetKept } from './device_key.js';

// Served by a rendezvous, the page lives at /c/HOSTID/ of an origin that all computers
// share: its requests go below that address, and what it keeps is kept per computer.
const BASE = (/^\/c\/[0-9a-f]{32}\//.exec(location.pathname) || ['/'])[0];
export const THROUGH_RENDEZVOUS = BASE !== '/';
const STORE = THROUGH_RENDEZVOUS ? `halvek.link.${BASE.split('/')[2]}` : 'halvek.link';
// Codes after which trying again is pointless: the computer said why.
const FINAL = new Set([4000, 4001, 4003, 4004]);
const FORGOTTEN = new Set([4001, 4003]);
// The rendezvous: the computer is not connected to it, or has all the devices it takes.
const AWAY = new Set([4010, 4011]);
const AWAY_PAUSE_MS = 10_000;
// Page and computer speak different versions of the protocol.
const VERSION_MISMATCH = 4009;
// The computer pings every 2 seconds and reports each round trip: silence longer than
// this means the connection is gone, whatever the socket still claims.
const SILENCE_MS = 3200;
// On a LAN a computer is back within a second or two; never wait longer between tries.
const MAX_PAUSE_MS = 2000;
const CLOSE_GRACE_MS = 1000;
// After a refusal the computer did not sign: try again, but not in a tight loop.
const UNCONFIRMED_PAUSE_MS = 5000;

// The link kept for this computer ({ device, name, computer, computerKey, sign }), or null.
export function storedLink() {
  return loadLink(STORE);
}

export function forgetLink() {
  return forgetKept(STORE);
}

export async function hello() {
  const reply = await fetch(`${BASE}api/hello`, { cache: 'no-store' });
  if (!reply.ok) throw new Error(`The computer answered ${reply.status}.`);
  return reply.json();
}

async function post(route, body) {
  let reply;
  try {
    reply = await fetch(`${BASE}${route.slice(1)}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
  } catch {
    throw new Error(t('The computer does not answer. Is Halvek running there, and is this device on the same network?'));
  }
  let answer = null;
  try { answer = await reply.json(); } catch { /* reported below */ }
  if (!reply.ok || !answer) {
    const error = new Error(answer && answer.error ? answer.error : `Linking failed (the computer answered ${reply.status}).`);
    error.status = reply.status;
    error.retryAfter = Number(reply.headers.get('Retry-After')) || 0;
    throw error;
  }
  return answer;
}

// Links with { pin } or { code } (plus name, kind, w, h). Neither the PIN nor the code
// leaves the page: both sides prove they know it. Gives the stored link, or throws an
// Error whose message is the computer's reason.
export async function link({ pin, code, ...about }) {
  const via = pin !== undefined ? 'pin' : 'code';
  const key = await newDeviceKey(STORE);
  const state = L.spakeStart('A', L.passwordScalar(pin !== undefined ? pin : code));
  const started = await post('/api/link/start', {
    via, share: L.toBase64url(state.share), key: L.toBase64url(key.publicKey), ...about,
  });
  const computerKey = L.fromBase64url(started.computer);
  const share = L.fromBase64url(started.share);
  const keys = computerKey && computerKey.length === 32 && share
    ? L.spakeFinish(state, share, { aad: L.linkAad(via, key.publicKey, computerKey, about) }) : null;
  if (!keys) throw new Error(t('The computer’s answer was not understood. Try again.'));
  const finished = await post('/api/link/finish', { exchange: started.exchange, confirm: L.toBase64url(keys.confirmA) });
  // Only the real computer, which knows the PIN or code too, can confirm in turn.
  if (!L.sameBytes(L.fromBase64url(finished.confirm), keys.confirmB) || typeof finished.device !== 'string') {
    throw new Error(t('The answer did not come from the computer that shows this PIN. Check that this page comes from your computer.'));
  }
  const stored = { device: finished.device, name: finished.name, computer: started.computer };
  await key.keep(stored);
  return { ...stored, computerKey, sign: key.sign };
}

export class Connection {
  // handlers: message(obj), binary(type, bytes), state(name, detail)
  constructor(handlers) {
    this.handlers = handlers;
    this.ws = null;
    this.credentials = null;
    this.helloFields = () => ({});
    this.retries = 0;
    this.retryTimer = 0;
    this.live = false;
    this.heardAt = 0;
    this.watchdog = 0;
    this.channel = null;
    this.auth = null; // the PeerSigner of the current connection, once welcomed
    window.addEventListener('online', () => this.retryNow());
    window.addEventListener('focus', () => this.retryNow());
  }

  // A touch, focus or the network coming back: try at once rather than after the pause.
  retryNow() {
    if (!this.credentials || this.live) return;
    // A try that has only just begun is left to finish.
    if (this.ws && performance.now() - this.openedAt < 1000) return;
    this.retrySoon(0);
  }

  watch() {
    clearInterval(this.watchdog);
    this.watchdog = setInterval(() => {
      // Over the internet: the computer's heartbeat on the channel stopped, its path is gone
      // (a relay restarted, a NAT forgot its mapping), whatever the browser still claims. A
      // new connection finds another one. (On the same network the WebSocket and the channel
      // share their path, and the WebSocket's silence says it.)
      if (THROUGH_RENDEZVOUS && this.live && this.channel && performance.now() - this.channel.heardAt > SILENCE_MS) {
        this.channel.fail('the encrypted connection to the computer went silent', true);
        return;
      }
      if (!this.live || performance.now() - this.heardAt < SILENCE_MS) return;
      // Dead: drop the socket without waiting for its close, and start over.
      this.live = false;
      this.drop();
      this.handlers.state('stalled');
      this.retrySoon(0);
    }, 250);
  }

  start(credentials, helloFields) {
    this.credentials = credentials;
    this.helloFields = helloFields;
    this.retries = 0;
    this.open();
  }

  // Drops the current socket, if any, without hearing its close.
  drop() {
    if (this.channel) this.channel.close();
    this.channel = null;
    this.auth = null;
    const ws = this.ws;
    this.ws = null;
    if (!ws) return;
    ws.onclose = null;
    ws.onmessage = null;
    try { ws.close(); } catch { /* already closing */ }
  }

  open() {
    clearTimeout(this.retryTimer);
    this.drop();
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    const ws = new WebSocket(`${scheme}://${location.host}${BASE}api/ws`);
    ws.binaryType = 'arraybuffer';
    this.ws = ws;
    this.openedAt = performance.now();
    // A connection that does not get going is as dead as one that falls silent (the
    // channel, once welcomed, keeps its own time).
    setTimeout(() => {
      if (this.ws !== ws || this.live || this.channel) return;
      this.drop();
      this.retrySoon();
    }, SILENCE_MS);
    this.handlers.state(this.retries ? 'retrying' : 'connecting');
    let nonce = null;
    let challenge = null;
    let refused = null; // why the computer refused this device, in words it signed
    ws.onmessage = async (event) => {
      this.heardAt = performance.now();
      if (typeof event.data === 'string') {
        let message;
        try { message = JSON.parse(event.data); } catch { return; }
        if (message.t === 'challenge') {
          // Sign the computer's fresh challenge together with a nonce of ours.
          challenge = L.fromBase64url(message.nonce);
          if (!challenge || challenge.length !== 32) return;
          nonce = L.randomBytes(32);
          const { sign, device } = this.credentials;
          const proof = await sign(L.helloText('device', device, nonce, challenge));
          if (this.ws !== ws) return;
          ws.send(JSON.stringify({
            t: 'hello', device, nonce: L.toBase64url(nonce), proof: L.toBase64url(proof), protocol: L.PROTOCOL, ...this.helloFields(),
          }));
          return;
        }
        if (message.t === 'refused') {
          // A refusal counts only when the computer signed it for this very connection.
          const proof = L.fromBase64url(message.proof);
          const { computerKey, device } = this.credentials;
          if (nonce && proof && typeof message.why === 'string'
              && L.checkConnection('refusal', computerKey, device, nonce, challenge, message.why, proof)) refused = message.why;
          return;
        }
        if (message.t === 'welcome') {
          this.watch();
          // A welcome must answer our nonce with the key the computer showed when we linked,
          // and carry its signature over every field as sent.
          const { proof: signature, ...fields } = message;
          const proof = L.fromBase64url(signature);
          if (!nonce || !proof || !L.checkConnection('welcome', this.credentials.computerKey, this.credentials.device, nonce, challenge, JSON.stringify(fields), proof)) {
            ws.onclose = null;
            ws.close();
            this.ws = null;
            this.handlers.state('ended', { code: 0, reason: t('This is not the computer this device linked with.') });
            return;
          }
          if (message.protocol !== L.PROTOCOL) {
            this.mismatch(message.protocol);
            return;
          }
          this.openChannel(ws, message, nonce, challenge);
          return;
        }
        if (message.t === 'rtcOffer' && message.kind === 'control') {
          if (this.channel) this.channel.offer(message);
          return;
        }
        if (message.t === 'rtcClose' && this.channel && message.pc === this.channel.id) {
          this.channel.refused(message);
          return;
        }
        // Only the pings and the media's signalling come this way.
        if (['rtt', 'rtcOffer', 'rtcClose'].includes(message.t)) this.handlers.message(message);
      }
      // Nothing else is taken from the WebSocket: device messages come encrypted.
    };
    ws.onclose = (event) => {
      if (this.ws !== ws) return;
      this.ws = null;
      // Through a rendezvous that went away, the encrypted channel still reaches the
      // computer: the session goes on while it does.
      if (this.live && this.channel && THROUGH_RENDEZVOUS && !FINAL.has(event.code) && event.code !== VERSION_MISMATCH) return;
      this.live = false;
      if (event.code === VERSION_MISMATCH) {
        this.handlers.state('ended', { code: event.code, reason: event.reason });
        return;
      }
      if (AWAY.has(event.code)) {
        this.handlers.state('away', { reason: event.reason });
        this.retrySoon(AWAY_PAUSE_MS);
        return;
      }
      // The key is forgotten only on a refusal the computer signed: a bare close code could
      // come from anyone on the way, who would then have the user link again (and type the PIN).
      if (FORGOTTEN.has(event.code) && !refused) {
        this.retrySoon(UNCONFIRMED_PAUSE_MS);
        this.handlers.state('unconfirmed', { code: event.code, reason: event.reason });
        return;
      }
      if (FINAL.has(event.code)) {
        if (FORGOTTEN.has(event.code)) forgetLink();
        this.handlers.state(FORGOTTEN.has(event.code) ? 'forgotten' : 'ended', { code: event.code, reason: event.reason });
        return;
      }
      this.retrySoon();
    };
  }

  // A computer of another protocol version: said, never guessed at.
  mismatch(theirs) {
    this.stop();
    this.handlers.state('ended', {
      code: VERSION_MISMATCH,
      reason: t('This page and Halvek on the computer speak different versions (%@ and %@). Update Halvek on the computer, then load this page again.', String(L.PROTOCOL), String(theirs ?? '?')),
    });
  }

  // The welcome checked: set up the encrypted channel; the page starts once it is open.
  openChannel(ws, welcome, nonce, challenge) {
    if (typeof window.RTCPeerConnection !== 'function') {
      this.drop();
      this.handlers.state('ended', { code: 0, reason: t('This browser has no WebRTC, which Halvek needs to keep what you type and copy unreadable on the network. Use a current browser.') });
      return;
    }
    const { sign, computerKey, device } = this.credentials;
    this.auth = new PeerSigner({ device, sign, computerKey, deviceNonce: nonce, challenge });
    const channel = new ChannelLink({
      auth: this.auth,
      signal: (m) => { if (this.ws === ws && ws.readyState === 1) ws.send(JSON.stringify(m)); },
      onOpen: () => {},
      onMessage: (m) => {
        if (this.channel !== channel) return;
        // Through a rendezvous the session outlives its WebSocket: anything on the channel,
        // its heartbeat ("alive") too, says the computer is there. On the same network the
        // WebSocket alone says so, as it always did.
        if (THROUGH_RENDEZVOUS) this.heardAt = performance.now();
        if (m.t === 'alive') return;
        // The computer's side is open too: what it held back follows.
        if (m.t === 'ready') {
          if (this.live) return;
          this.retries = 0;
          this.live = true;
          this.handlers.state('live');
          this.handlers.message(welcome);
          return;
        }
        if (this.live) this.handlers.message(m);
      },
      onBinary: (type, bytes) => {
        if (this.channel === channel && this.live) this.handlers.binary(type, bytes);
      },
      onFail: (why, lost) => {
        if (this.channel !== channel) return;
        this.live = false;
        this.channel = null;
        // A computer that ends the connection closes the channel too, and that close may
        // come first: give the WebSocket a moment to say why before starting over. A lost
        // path has nothing to wait for.
        setTimeout(() => {
          if (this.ws !== ws) return;
          this.drop();
          this.retrySoon();
          this.handlers.state('insecure', { reason: why });
        }, lost ? 0 : CLOSE_GRACE_MS);
      },
    });
    this.channel = channel;
  }

  retrySoon(delay) {
    if (!this.credentials || this.live || (this.ws && this.ws.readyState <= 1 && delay !== 0)) return;
    clearTimeout(this.retryTimer);
    const wait = delay ?? Math.min(MAX_PAUSE_MS, 250 * 2 ** Math.min(this.retries, 3));
    this.retries += 1;
    this.handlers.state('retrying', { wait });
    this.retryTimer = setTimeout(() => this.open(), wait);
  }

  // Signalling on the WebSocket, everything else on the channel.
  send(message) {
    if (!this.live) return;
    if (message.t.startsWith('rtc')) {
      if (this.ws && this.ws.readyState === 1) this.ws.send(JSON.stringify(message));
    } else if (this.channel) this.channel.send(message);
  }

  stop() {
    clearTimeout(this.retryTimer);
    clearInterval(this.watchdog);
    this.credentials = null;
    this.drop();
    this.live = false;
  }
}
