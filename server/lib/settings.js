// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The server's settings: their defaults and the rules for changing them.

const DEFAULT_SETTINGS = Object.freeze({
  remote: true,
  pinPairing: true,
  notify: false,
  clipboard: 'both',
  sound: true,
  lockOnLeave: 'never',
  keepAwake: true,
  stayReachable: false,
  wakeOnConnect: true,
  // Black out this computer's own displays while a device shows its screen.
  curtain: false,
  name: '',
  // The rendezvous service for reach over the internet ("https://…"); empty: none.
  rendezvous: '',
});

const CHOICES = {
  clipboard: ['both', 'toTablet', 'toMac', 'off'],
  lockOnLeave: ['never', 'away', 'always'],
};

const MAX_NAME_LENGTH = 63;

// A device name or the computer's shown name: printable, one line, not too long.
// `malformed` marks what no user could have typed (the wrong type, an unknown key, a
// value outside a choice); the rest is a refusal the user is told about.
function checkName(value) {
  if (typeof value !== 'string') return { error: 'A name must be text.', malformed: true };
  const name = value.trim();
  if ([...name].length > MAX_NAME_LENGTH) return { error: `A name may have at most ${MAX_NAME_LENGTH} characters.` };
  if (/[\u0000-\u001f\u007f\u2028\u2029]/.test(name)) return { error: 'A name must be one line of text.' };
  return { value: name };
}

// An https address with nothing but a host and port: where the computer connects for reach over the internet.
function checkRendezvous(value) {
  if (typeof value !== 'string') return { error: 'The rendezvous address must be text.', malformed: true };
  const text = value.trim().replace(/\/+$/, '');
  if (!text) return { value: '' };
  let url = null;
  try { url = new URL(text); } catch { /* refused below */ }
  if (!url || url.protocol !== 'https:' || url.username || url.password || url.search || url.hash || url.pathname !== '/' || text.length > 255) {
    return { error: 'The rendezvous address must be an https:// address with only a name (and port), such as https://rendezvous.example.org.' };
  }
  return { value: url.origin };
}

function checkSetting(key, value) {
  if (!Object.hasOwn(DEFAULT_SETTINGS, key)) return { error: `Unknown setting: ${key}`, malformed: true };
  if (key === 'name') return checkName(value);
  if (key === 'rendezvous') return checkRendezvous(value);
  if (CHOICES[key]) {
    if (!CHOICES[key].includes(value)) {
      return { error: `"${key}" must be one of: ${CHOICES[key].join(', ')}.`, malformed: true };
    }
    return { value };
  }
  if (typeof value !== 'boolean') return { error: `"${key}" must be true or false.`, malformed: true };
  return { value };
}

// All changes are checked before any is applied, so a bad request changes nothing.
// A malformed entry wins over a refusal: the request as a whole is then malformed.
function checkChanges(body) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) {
    return { error: 'The settings must be a JSON object.', malformed: true };
  }
  const values = {};
  let refusal = null;
  for (const [key, value] of Object.entries(body)) {
    const checked = checkSetting(key, value);
    if (checked.error && checked.malformed) return checked;
    if (checked.error) refusal = refusal || checked;
    else values[key] = checked.value;
  }
  return refusal || { values };
}

// Stored settings from an older or hand-edited file: keep what is valid, default the rest.
function settingsFrom(stored) {
  const settings = { ...DEFAULT_SETTINGS };
  if (stored && typeof stored === 'object') {
    for (const key of Object.keys(DEFAULT_SETTINGS)) {
      if (!Object.hasOwn(stored, key)) continue;
      const checked = checkSetting(key, stored[key]);
      if (!checked.error) settings[key] = checked.value;
    }
  }
  return settings;
}

module.exports = { DEFAULT_SETTINGS, CHOICES, checkChanges, checkName, settingsFrom };
