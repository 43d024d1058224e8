// SPDX-License-Identifier: GPL-3.0-or-later
// Typing on the computer: the field sends what is typed as "text", special keys as
// "key", and the modifier buttons turn the next key into a shortcut.

import { t } from './i18n.js';

const NAMED = {
  Enter: 'return', Backspace: 'delete', Delete: 'forwarddelete', Escape: 'escape', Tab: 'tab',
  ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
  Home: 'home', End: 'end', PageUp: 'pageup', PageDown: 'pagedown', ' ': 'space',
};
for (let i = 1; i <= 12; i++) NAMED[`F${i}`] = `f${i}`;

// The key name for a keyboard event, or null when it is not one to send as a key.
export function keyName(e) {
  if (Object.hasOwn(NAMED, e.key)) return NAMED[e.key];
  if (e.key.length === 1) return e.key.toLowerCase();
  return null;
}

// Common key combinations, one tap each: the computer's own.
const COMBOS = {
  linux: [['Alt+Tab', 'tab', ['alt']], ['Alt+F4', 'f4', ['alt']], ['Super', 'super', []], ['Ctrl+Alt+T', 't', ['ctrl', 'alt']]],
  darwin: [['⌘Tab', 'tab', ['cmd']], ['⌘Q', 'q', ['cmd']], ['⌘Space', 'space', ['cmd']], ['⌃↑', 'up', ['ctrl']]],
};

export class Keyboard {
  constructor({ bar, input, send }) {
    this.bar = bar;
    this.input = input;
    this.send = send;
    this.mods = new Set();
    this.modButtons = [...bar.querySelectorAll('[data-mod]')];
    for (const button of this.modButtons) {
      button.setAttribute('aria-pressed', 'false');
      button.addEventListener('click', () => this.toggle(button.dataset.mod));
    }
    for (const button of bar.querySelectorAll('[data-key]')) {
      // Keep the field focused so the device's keyboard stays up.
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('click', () => this.key(button.dataset.key));
    }
    input.addEventListener('beforeinput', (e) => this.beforeInput(e));
    input.addEventListener('compositionend', (e) => {
      if (e.data) this.text(e.data);
      input.value = '';
    });
    input.addEventListener('keydown', (e) => this.keyDown(e));
    // The keys that scroll: a chevron says more lie beyond the edge, and brings them.
    this.more = bar.querySelector('.more-keys');
    this.moreHint = bar.querySelector('.keys-more');
    this.combos = bar.querySelector('.combo-keys');
    this.more.addEventListener('scroll', () => this.paintMoreHint(), { passive: true });
    addEventListener('resize', () => this.paintMoreHint());
    this.moreHint.addEventListener('pointerdown', (e) => e.preventDefault());
    this.moreHint.addEventListener('click', () => {
      const end = this.more.scrollLeft + this.more.clientWidth >= this.more.scrollWidth - 2;
      this.more.scrollBy({ left: end ? -this.more.scrollWidth : this.more.clientWidth * 0.8, behavior: 'smooth' });
    });
    this.setCombos('linux');
  }

  paintMoreHint() {
    if (this.bar.hidden) return;
    const { scrollLeft, clientWidth, scrollWidth } = this.more;
    this.moreHint.hidden = scrollLeft + clientWidth >= scrollWidth - 2;
  }

  setCombos(platform) {
    const buttons = (COMBOS[platform] || COMBOS.linux).map(([label, key, mods]) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'key combo';
      b.textContent = label.replace('Ctrl', t('Ctrl'));
      b.dataset.combo = [...mods, key].join('+');
      b.addEventListener('pointerdown', (e) => e.preventDefault());
      // Exactly its own keys: held modifier buttons add nothing to a combination.
      b.addEventListener('click', () => {
        this.takeMods();
        this.send(mods.length ? { t: 'key', k: key, mods } : { t: 'key', k: key });
      });
      return b;
    });
    this.combos.replaceChildren(...buttons);
  }

  get shown() {
    return !this.bar.hidden;
  }

  show(focus = true) {
    this.bar.hidden = false;
    this.paintMoreHint();
    if (focus) this.input.focus({ preventScroll: true });
  }

  hide() {
    this.bar.hidden = true;
    this.input.blur();
  }

  toggle(mod) {
    if (this.mods.has(mod)) this.mods.delete(mod);
    else this.mods.add(mod);
    this.paintMods();
    this.input.focus({ preventScroll: true });
  }

  // The modifier keys as the computer's keyboard names them.
  nameModifiers(platform) {
    const mac = platform === 'darwin';
    const names = mac
      ? { ctrl: ['⌃', t('Control')], alt: ['⌥', t('Option')], cmd: ['⌘', t('Command')], shift: ['⇧', t('Shift')] }
      : { ctrl: [t('Ctrl'), t('Control')], alt: ['Alt', 'Alt'], super: ['Super', 'Super'], shift: [t('Shift'), t('Shift')] };
    for (const button of this.modButtons) {
      // The third key: Command on a Mac, Super elsewhere.
      if (button.dataset.mod === 'super' || button.dataset.mod === 'cmd') button.dataset.mod = mac ? 'cmd' : 'super';
      const [label, spoken] = names[button.dataset.mod];
      button.textContent = label;
      button.setAttribute('aria-label', spoken);
    }
    this.mods.clear();
    this.paintMods();
    this.setCombos(mac ? 'darwin' : 'linux');
  }

  paintMods() {
    for (const b of this.modButtons) b.setAttribute('aria-pressed', String(this.mods.has(b.dataset.mod)));
  }

  // Modifier buttons hold for one key, as on a phone's shift key.
  takeMods() {
    const mods = [...this.mods];
    this.mods.clear();
    this.paintMods();
    return mods;
  }

  key(name, extra = []) {
    const mods = [...new Set([...this.takeMods(), ...extra])];
    this.send(mods.length ? { t: 'key', k: name, mods } : { t: 'key', k: name });
  }

  text(s) {
    if (!s) return;
    if (this.mods.size) {
      // A shortcut: each character becomes a key with the held modifiers.
      for (const ch of s) this.key(ch.toLowerCase());
      return;
    }
    // The server takes at most 10000 characters a message; a long paste goes in pieces.
    const chars = [...s];
    for (let i = 0; i < chars.length; i += 5000) this.send({ t: 'text', s: chars.slice(i, i + 5000).join('') });
  }

  beforeInput(e) {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    switch (e.inputType) {
      case 'insertText':
      case 'insertReplacementText':
        this.text(e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')) || '');
        break;
      case 'insertFromPaste':
        this.text(e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        this.key('return');
        break;
      case 'deleteContentBackward':
        this.key('delete');
        break;
      case 'deleteContentForward':
        this.key('forwarddelete');
        break;
      default:
        return;
    }
    // The field stays empty: what was typed went to the computer.
    e.preventDefault();
  }

  keyDown(e) {
    if (e.isComposing) return;
    const withMods = e.ctrlKey || e.metaKey || e.altKey;
    const name = keyName(e);
    if (!name) return;
    // Printable keys come through beforeinput; named keys and shortcuts go from here.
    if (!withMods && name.length === 1) return;
    // The field is kept empty, so Backspace and Return have nothing to edit there.
    if (!withMods && name === 'space' && !this.mods.size) return;
    e.preventDefault();
    this.key(name, modsOf(e));
  }
}

export function modsOf(e) {
  const mods = [];
  if (e.ctrlKey) mods.push('ctrl');
  if (e.altKey) mods.push('alt');
  if (e.metaKey) mods.push('cmd');
  if (e.shiftKey && (e.ctrlKey || e.altKey || e.metaKey || e.key.length > 1)) mods.push('shift');
  return mods;
}
