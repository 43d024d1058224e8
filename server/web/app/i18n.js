// SPDX-License-Identifier: GPL-3.0-or-later
// The page's words in the languages Halvek speaks, chosen from the browser's own list.
// Texts are looked up by their English form; "%@" and "%d" are filled in after the
// lookup. A text without a translation shows in English.

import de from './lang/de.js';
import es from './lang/es.js';
import fr from './lang/fr.js';
import it from './lang/it.js';
import ja from './lang/ja.js';
import nl from './lang/nl.js';

export const TABLES = { de, es, fr, it, ja, nl };
export const LANGUAGES = ['en', ...Object.keys(TABLES)];

// The first of the browser's languages that the page speaks, else English.
export function pickLanguage(wanted = navigator.languages || [navigator.language || 'en']) {
  for (const tag of wanted) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (LANGUAGES.includes(base)) return base;
  }
  return 'en';
}

let table = {};
export let language = 'en';

export function useLanguage(code) {
  language = LANGUAGES.includes(code) ? code : 'en';
  table = TABLES[language] || {};
  document.documentElement.lang = language;
}

export function t(text, ...args) {
  let out = Object.hasOwn(table, text) ? table[text] : text;
  for (const arg of args) out = out.replace(/%@|%d/, String(arg));
  return out;
}

// Texts from the computer come in English: those the page knows are shown translated.
export function fromComputer(text) {
  return Object.hasOwn(table, text) ? table[text] : text;
}

const ATTRIBUTES = ['aria-label', 'title', 'placeholder'];

// Every text and labelling attribute under root, translated in place.
export function translatePage(root = document.body) {
  if (language === 'en') return;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.nodeValue.trim();
    if (text && Object.hasOwn(table, text)) node.nodeValue = node.nodeValue.replace(text, table[text]);
  }
  for (const el of root.querySelectorAll(ATTRIBUTES.map((a) => `[${a}]`).join(','))) {
    for (const name of ATTRIBUTES) {
      const value = el.getAttribute(name);
      if (value && Object.hasOwn(table, value)) el.setAttribute(name, table[value]);
    }
  }
  document.title = t(document.title);
}
