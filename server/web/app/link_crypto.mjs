// SPDX-License-Identifier: GPL-3.0-or-later
// Linking and proving who is who without sending the PIN, a link code or any lasting
// secret over the network. Shared by the page and the server.
//
// Linking runs SPAKE2 (RFC 9382, P-256, SHA-256, HKDF, HMAC) on the PIN or link code.
// A recording of it holds nothing that can be tried against the PIN offline; a wrong
// guess fails the key confirmation and costs the guesser one attempt. The associated data
// of the confirmation binds the device's and the computer's Ed25519 public keys, so after
// linking each side knows the other's key for sure. From then on a device proves itself
// by signing a fresh challenge; the computer keeps only the device's public key.
//
// Every primitive comes from the audited @noble libraries.

import { p256 } from '@noble/curves/nist.js';
import { ed25519 } from '@noble/curves/ed25519.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { hkdf } from '@noble/hashes/hkdf.js';
import { hmac } from '@noble/hashes/hmac.js';
import { bytesToHex, concatBytes, hexToBytes, randomBytes, utf8ToBytes } from '@noble/hashes/utils.js';

const Point = p256.Point;
const ORDER = p256.CURVE.n;
// The fixed points of RFC 9382 for P-256.
const M = Point.fromHex('02886e2f97ace46e55ba9dd7242579f2993b64e16ef3dcab95afd497333d8fa12f');
const N = Point.fromHex('03d8bbd6c639c62937b04d997f38c3770719c629d7014d49a24b4f98baa1292b49');

// The device protocol's version: page and computer tell it at the hello and refuse another.
export const PROTOCOL = 1;

export const DEVICE_ID = 'halvek device';
export const COMPUTER_ID = 'halvek computer';

function bytesToNumber(bytes) {
  return bytes.length ? BigInt('0x' + bytesToHex(bytes)) : 0n;
}

function numberTo32Bytes(value) {
  return hexToBytes(value.toString(16).padStart(64, '0'));
}

// Eight-byte little-endian length, then the bytes.
function withLength(bytes) {
  const length = new Uint8Array(8);
  let n = bytes.length;
  for (let i = 0; i < 8; i += 1) {
    length[i] = n & 0xff;
    n = Math.floor(n / 256);
  }
  return concatBytes(length, bytes);
}

export function sameBytes(a, b) {
  if (!(a instanceof Uint8Array) || !(b instanceof Uint8Array) || a.length !== b.length) return false;
  let diff = 0;
  for (let i = 0; i < a.length; i += 1) diff |= a[i] ^ b[i];
  return diff === 0;
}

export function toBase64url(bytes) {
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(byte);
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// null for anything that is not base64url text.
export function fromBase64url(text) {
  if (typeof text !== 'string' || !/^[A-Za-z0-9_-]*$/.test(text)) return null;
  try {
    const raw = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
    return Uint8Array.from(raw, (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}

// The PIN or link code as the scalar w. Only the digits and letters count, so "123 456"
// and "abcd-efgh" link like "123456" and "ABCDEFGH". A fast hash is enough: SPAKE2 gives
// an eavesdropper nothing to test guesses against, and online guesses are rate-limited.
export function passwordScalar(secret) {
  const normal = String(secret).toUpperCase().replace(/[^0-9A-Z]/g, '');
  const wide = hkdf(sha256, utf8ToBytes(normal), utf8ToBytes('halvek link password'), new Uint8Array(0), 40);
  const w = bytesToNumber(wide) % ORDER;
  return w === 0n ? 1n : w;
}

function randomScalar() {
  const wide = bytesToNumber(randomBytes(40)) % (ORDER - 1n);
  return wide + 1n;
}

// role "A" (the device) or "B" (the computer). `scalar` is for test vectors only.
export function spakeStart(role, w, scalar = randomScalar()) {
  const blind = role === 'A' ? M : N;
  const share = Point.BASE.multiply(scalar).add(blind.multiply(w));
  return { role, w, scalar, share: share.toBytes(false) };
}

// The keys of a finished exchange, or null when the peer's share is not a valid point.
// idA/idB are the parties' identities, aad extra data bound into the confirmations.
export function spakeFinish(state, peerShare, { idA = DEVICE_ID, idB = COMPUTER_ID, aad = new Uint8Array(0) } = {}) {
  let peer;
  try {
    peer = Point.fromHex(bytesToHex(peerShare));
    peer.assertValidity();
  } catch {
    return null;
  }
  if (peer.equals(Point.ZERO)) return null;
  const unblind = state.role === 'A' ? N : M;
  const shared = peer.subtract(unblind.multiply(state.w));
  if (shared.equals(Point.ZERO)) return null;
  const K = shared.multiply(state.scalar);
  const [X, Y] = state.role === 'A' ? [state.share, peerShare] : [peerShare, state.share];
  const TT = concatBytes(
    withLength(utf8ToBytes(idA)), withLength(utf8ToBytes(idB)),
    withLength(X), withLength(Y), withLength(K.toBytes(false)), withLength(numberTo32Bytes(state.w)),
  );
  const digest = sha256(TT);
  const Ke = digest.slice(0, 16);
  const Ka = digest.slice(16);
  const confirmation = hkdf(sha256, Ka, undefined, concatBytes(utf8ToBytes('ConfirmationKeys'), aad), 32);
  return {
    TT,
    Ke,
    confirmA: hmac(sha256, confirmation.slice(0, 16), TT),
    confirmB: hmac(sha256, confirmation.slice(16), TT),
  };
}

// The confirmations bind how the device linked, what it says of itself (name, kind and
// size, as it sent them) and both signing keys.
export function linkAad(via, devicePublicKey, computerPublicKey, about = {}) {
  const said = JSON.stringify([about.name ?? null, about.kind ?? null, about.w ?? null, about.h ?? null]);
  return concatBytes(utf8ToBytes(`halvek link v2 ${via}\n${said}\n`), devicePublicKey, computerPublicKey);
}

export function newSigningKey() {
  const secretKey = ed25519.utils.randomSecretKey();
  return { secretKey, publicKey: ed25519.getPublicKey(secretKey) };
}

// A signature of any text above, for a device whose key is bytes (a key kept by WebCrypto signs itself).
export function signBytes(secretKey, bytes) {
  return ed25519.sign(bytes, secretKey);
}

export function publicKeyOf(secretKey) {
  return ed25519.getPublicKey(secretKey);
}

// What each side signs when a connection starts: both fresh nonces, the device and
// the side, so a signature answers this one connection only.
export function helloText(side, deviceId, deviceNonce, computerNonce) {
  return concatBytes(utf8ToBytes(`halvek ${side} v1\n${deviceId}\n`), deviceNonce, computerNonce);
}

export function signHello(side, secretKey, deviceId, deviceNonce, computerNonce) {
  return ed25519.sign(helloText(side, deviceId, deviceNonce, computerNonce), secretKey);
}

export function checkHello(side, publicKey, deviceId, deviceNonce, computerNonce, signature) {
  try {
    return ed25519.verify(signature, helloText(side, deviceId, deviceNonce, computerNonce), publicKey);
  } catch {
    return false;
  }
}

// What the computer stands behind on one connection (the hello's two nonces and the device):
// its welcome, with every field as sent ("welcome"), or its refusal and why ("refusal").
function connectionText(what, deviceId, deviceNonce, computerNonce, text) {
  return concatBytes(utf8ToBytes(`halvek computer ${what} v1\n${deviceId}\n`), deviceNonce, computerNonce, utf8ToBytes(text));
}

export function signConnection(what, secretKey, deviceId, deviceNonce, computerNonce, text) {
  return ed25519.sign(connectionText(what, deviceId, deviceNonce, computerNonce, text), secretKey);
}

export function checkConnection(what, publicKey, deviceId, deviceNonce, computerNonce, text, signature) {
  try {
    return ed25519.verify(signature, connectionText(what, deviceId, deviceNonce, computerNonce, text), publicKey);
  } catch {
    return false;
  }
}

// What each side signs for a peer connection: the connection's number, every nonce of
// its exchange and of the WebSocket's hello, and the DTLS fingerprints, so a man in the
// middle of the signalling cannot put his own certificate in either description.
// fields: { device, pc, open, offer, answer, challenge, deviceNonce, computerPrint, devicePrint }
// (the prints as fingerprintOf gives them; the answer's and the device's print only in the answer).
export function rtcText(side, f) {
  const print = (p) => (p ? `${p.algorithm} ${p.value}` : '');
  return concatBytes(
    utf8ToBytes(`halvek ${side} rtc v1\n${f.device}\n${f.pc}\n${f.open}\n${f.offer}\n${f.answer || ''}\n`
      + `${print(f.computerPrint)}\n${print(f.devicePrint)}\n`),
    f.deviceNonce, f.challenge,
  );
}

export function signRtc(side, secretKey, fields) {
  return ed25519.sign(rtcText(side, fields), secretKey);
}

export function checkRtc(side, publicKey, fields, signature) {
  if (!fields.computerPrint || (side === 'device' && !fields.devicePrint)) return false;
  try {
    return ed25519.verify(signature, rtcText(side, fields), publicKey);
  } catch {
    return false;
  }
}

// A computer's proof to a rendezvous service: its signature of the service's fresh
// challenge and of the service's own name, so a challenge cannot be carried to another one.
function rendezvousText(service, challenge) {
  return concatBytes(utf8ToBytes(`halvek rendezvous v1\n${service}\n`), challenge);
}

export function signRendezvous(secretKey, service, challenge) {
  return ed25519.sign(rendezvousText(service, challenge), secretKey);
}

export function checkRendezvous(publicKey, service, challenge, signature) {
  try {
    return ed25519.verify(signature, rendezvousText(service, challenge), publicKey);
  } catch {
    return false;
  }
}

// The computer's name at a rendezvous: derived from its public key, so only the holder of
// the key can take it. 16 bytes of SHA-256, in lower-case hex.
export function hostIdOf(publicKey) {
  return bytesToHex(sha256(concatBytes(utf8ToBytes('halvek host id v1\n'), publicKey)).slice(0, 16));
}

export { randomBytes };
