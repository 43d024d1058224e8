// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Secrets and codes, always from the system's secure random source.

const crypto = require('node:crypto');

// No 0/O, 1/I/L or U: a code read off a screen is typed without guessing.
const CODE_ALPHABET = '23456789ABCDEFGHJKMNPQRSTVWXYZ';

function randomDigits(count) {
  let text = '';
  for (let i = 0; i < count; i++) text += String(crypto.randomInt(10));
  return text;
}

function randomCode(length, alphabet = CODE_ALPHABET) {
  let text = '';
  for (let i = 0; i < length; i++) text += alphabet[crypto.randomInt(alphabet.length)];
  return text;
}

// Equal texts in time that does not depend on where they differ or on their lengths.
function sameSecret(given, expected) {
  if (typeof given !== 'string' || typeof expected !== 'string' || expected === '') return false;
  const a = crypto.createHash('sha256').update(given).digest();
  const b = crypto.createHash('sha256').update(expected).digest();
  return crypto.timingSafeEqual(a, b);
}

module.exports = { randomDigits, randomCode, sameSecret, CODE_ALPHABET };
