'use strict';
// Device tokens: long random secrets handed to a device once. Only their hash is
// kept, so the data file alone does not let anyone in.

const crypto = require('node:crypto');

function newToken() {
  return crypto.randomBytes(32).toString('base64url');
}

function hashToken(token) {
  return crypto.createHash('sha256').update(String(token)).digest('hex');
}

// Constant time whatever the given token is; a device without a stored hash never matches.
function tokenMatches(token, storedHash) {
  if (typeof token !== 'string' || typeof storedHash !== 'string' || storedHash.length !== 64) return false;
  const given = Buffer.from(hashToken(token), 'hex');
  const stored = Buffer.from(storedHash, 'hex');
  return stored.length === given.length && crypto.timingSafeEqual(given, stored);
}

module.exports = { newToken, hashToken, tokenMatches };
