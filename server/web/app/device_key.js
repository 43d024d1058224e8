// SPDX-License-Identifier: GPL-3.0-or-later
// The device's signing key and what it learnt when it linked, kept per computer. On an
// https page (served by a rendezvous) whose browser offers Ed25519 in WebCrypto, the key
// is a CryptoKey made non-extractable, kept in IndexedDB: no script, not even this page's
// own, can read it out. Elsewhere (plain http on the same network) its bytes sit in
// localStorage, as they always did. Either way it signs through `sign(bytes)`.

import * as L from './link_crypto.mjs';

const DB = 'halvek';
const KEYS = 'links';

function openDb() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(KEYS);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function inDb(mode, use) {
  const db = await openDb();
  try {
    return await new Promise((resolve, reject) => {
      const tx = db.transaction(KEYS, mode);
      const request = use(tx.objectStore(KEYS));
      tx.oncomplete = () => resolve(request.result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  } finally {
    db.close();
  }
}

function webCryptoSigner(privateKey) {
  return async (bytes) => new Uint8Array(await crypto.subtle.sign({ name: 'Ed25519' }, privateKey, bytes));
}

// A new key pair: { publicKey (bytes), sign, keep(record) }, keep storing it with the link's record.
export async function newDeviceKey(store) {
  if (location.protocol === 'https:' && window.crypto && crypto.subtle && window.indexedDB) {
    try {
      const pair = await crypto.subtle.generateKey({ name: 'Ed25519' }, false, ['sign', 'verify']);
      const publicKey = new Uint8Array(await crypto.subtle.exportKey('raw', pair.publicKey));
      return {
        publicKey,
        sign: webCryptoSigner(pair.privateKey),
        keep: async (record) => {
          await inDb('readwrite', (keys) => keys.put({ ...record, privateKey: pair.privateKey }, store));
          localStorage.removeItem(store);
        },
      };
    } catch { /* no Ed25519 in this browser's WebCrypto: the bytes below */ }
  }
  const key = L.newSigningKey();
  return {
    publicKey: key.publicKey,
    sign: async (bytes) => L.signBytes(key.secretKey, bytes),
    keep: async (record) => localStorage.setItem(store, JSON.stringify({ ...record, key: L.toBase64url(key.secretKey) })),
  };
}

// The kept link: { device, name, computer, computerKey, sign }, or null.
export async function loadLink(store) {
  if (window.indexedDB) {
    try {
      const kept = await inDb('readonly', (keys) => keys.get(store));
      const computerKey = kept && L.fromBase64url(kept.computer);
      if (kept && typeof kept.device === 'string' && kept.privateKey && computerKey && computerKey.length === 32) {
        return { device: kept.device, name: kept.name, computer: kept.computer, computerKey, sign: webCryptoSigner(kept.privateKey) };
      }
    } catch { /* no IndexedDB here (a private window may refuse it): localStorage below */ }
  }
  try {
    const link = JSON.parse(localStorage.getItem(store) || 'null');
    if (!link || typeof link.device !== 'string') return null;
    const secretKey = L.fromBase64url(link.key);
    const computerKey = L.fromBase64url(link.computer);
    if (!secretKey || secretKey.length !== 32 || !computerKey || computerKey.length !== 32) return null;
    return { device: link.device, name: link.name, computer: link.computer, computerKey, sign: async (bytes) => L.signBytes(secretKey, bytes) };
  } catch {
    return null;
  }
}

export async function forgetKept(store) {
  localStorage.removeItem(store);
  if (!window.indexedDB) return;
  try {
    await inDb('readwrite', (keys) => keys.delete(store));
  } catch { /* nothing kept there */ }
}
