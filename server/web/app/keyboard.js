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
  }

  get shown() {
    return !this.bar.hidden;
  }

  show(focus = true) {
    this.bar.hidden = false;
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
