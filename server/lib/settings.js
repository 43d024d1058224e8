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
  name: '',
});

const CHOICES = {
  clipboard: ['both', 'toTablet', 'toMac', 'off'],
  lockOnLeave: ['never', 'away', 'always'],
};

const MAX_NAME_LENGTH = 63;

// A device name or the computer's shown name: printable, one line, not too long.
function checkName(value) {
  if (typeof value !== 'string') return { error: 'A name must be text.' };
  const name = value.trim();
  if ([...name].length > MAX_NAME_LENGTH) return { error: `A name may have at most ${MAX_NAME_LENGTH} characters.` };
  if (/[\u0000-\u001f\u007f\u2028\u2029]/.test(name)) return { error: 'A name must be one line of text.' };
  return { value: name };
}

function checkSetting(key, value) {
  if (!Object.hasOwn(DEFAULT_SETTINGS, key)) return { error: `Unknown setting: ${key}` };
  if (key === 'name') return checkName(value);
  if (CHOICES[key]) {
    if (!CHOICES[key].includes(value)) return { error: `"${key}" must be one of: ${CHOICES[key].join(', ')}.` };
    return { value };
  }
  if (typeof value !== 'boolean') return { error: `"${key}" must be true or false.` };
  return { value };
}

// All changes are checked before any is applied, so a bad request changes nothing.
function checkChanges(body) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return { error: 'The settings must be a JSON object.' };
  const values = {};
  for (const [key, value] of Object.entries(body)) {
    const checked = checkSetting(key, value);
    if (checked.error) return { error: checked.error };
    values[key] = checked.value;
  }
  return { values };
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
