// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The English texts of the device page that need a translation: every t('…') in its
// scripts, and the texts and labelling attributes of its HTML.

const fs = require('node:fs');
const path = require('node:path');

const WEB = path.join(__dirname, '..', '..', 'web');
// Names and legends that read the same in every language.
const SAME_EVERYWHERE = /^(Halvek|PIN|Esc|Tab|Alt|Super|F\d+|[^A-Za-z]*)$/;

function unescapeJs(text) {
  return text.replace(/\\(.)/g, '$1');
}

function scriptTexts() {
  const texts = new Set();
  const dir = path.join(WEB, 'app');
  for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.js'))) {
    const source = fs.readFileSync(path.join(dir, file), 'utf8');
    for (const m of source.matchAll(/\bt\('((?:[^'\\]|\\.)*)'/g)) texts.add(unescapeJs(m[1]));
  }
  return texts;
}

function htmlTexts() {
  const texts = new Set();
  const html = fs.readFileSync(path.join(WEB, 'index.html'), 'utf8')
    .replace(/<script[\s\S]*?<\/script>/g, '').replace(/<style[\s\S]*?<\/style>/g, '').replace(/<!--[\s\S]*?-->/g, '');
  for (const m of html.matchAll(/>([^<>]+)</g)) {
    const text = m[1].trim().replace(/&amp;/g, '&');
    if (text) texts.add(text);
  }
  for (const m of html.matchAll(/\s(?:aria-label|title|placeholder)="([^"]+)"/g)) texts.add(m[1]);
  return texts;
}

// What the computer says to a device in words the page shows: linking refusals and the
// reasons it gives for ending a connection.
function computerTexts() {
  const texts = new Set();
  const lib = path.join(__dirname, '..', '..', 'lib', 'devices');
  for (const file of ['linking.js', 'device_hub.js']) {
    const source = fs.readFileSync(path.join(lib, file), 'utf8');
    for (const m of source.matchAll(/HttpError\((?:403|429), '((?:[^'\\]|\\.)*)'\)/g)) texts.add(unescapeJs(m[1]));
    for (const m of source.matchAll(/\[\d{4}, '((?:[^'\\]|\\.)*)'\]/g)) texts.add(unescapeJs(m[1]));
  }
  return texts;
}

function pageTexts() {
  return [...new Set([...scriptTexts(), ...htmlTexts(), ...computerTexts()])].filter((text) => !SAME_EVERYWHERE.test(text)).sort();
}

module.exports = { pageTexts };
