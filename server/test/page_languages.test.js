// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The device page speaks the languages of Halvek: every text it shows has a translation
// in each of them, with the same blanks to fill in.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { pageTexts } = require('./support/page_texts');

const LANGUAGES = ['de', 'es', 'fr', 'it', 'ja', 'nl'];
const blanks = (text) => (text.match(/%@|%d/g) || []).join(' ');

test('every text of the page has a translation in every language, with the same blanks', async () => {
  const texts = pageTexts();
  assert.ok(texts.length > 100, `only ${texts.length} texts found: the search for them broke`);
  for (const code of LANGUAGES) {
    const table = (await import(pathToFileURL(path.join(__dirname, '..', 'web', 'app', 'lang', `${code}.js`)).href)).default;
    const missing = texts.filter((text) => !Object.hasOwn(table, text));
    assert.deepEqual(missing, [], `${code} lacks these`);
    for (const [english, translated] of Object.entries(table)) {
      assert.equal(blanks(translated), blanks(english), `${code}: "${english}"`);
      assert.ok(translated.trim(), `${code}: "${english}" is empty`);
    }
  }
});
