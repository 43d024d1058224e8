// SPDX-License-Identifier: GPL-3.0-or-later
// The trackpad: relative moves with acceleration, tap to click, two-finger tap for
// the right button, two-finger scroll with scroll and momentum phases, press-and-hold
// to drag, two-finger pinch and three-finger swipes for what the computer can do
// with them.

import { capture } from './pointer_capture.js';

// Scroll and momentum phases as the computer's input expects them.
const BEGAN = 1;
const CHANGED = 4;
const ENDED = 8;

const TAP_MS = 250;
const TAP_SLOP = 9; // px a finger may wander and still tap
const HOLD_MS = 450;
const SPEED = 1.35;
const SWIPE = 60; // px three fingers travel together before it is a swipe
const PINCH = 30; // px two fingers' distance changes before it is a pinch

// Slow moves stay precise, fast ones cross the screen: gain grows with speed (px/ms).
// `factor`: the user's pointer speed.
export function accelerate(delta, ms, factor = 1) {
  const speed = Math.hypot(delta.x, delta.y) / Math.max(ms, 4);
  const gain = SPEED * factor * (1 + Math.min(speed, 3) * 1.1);
  return { x: delta.x * gain, y: delta.y * gain };
}

export class Trackpad {
  constructor(pad, send, { onDrag = () => {}, haptic = () => {} } = {}) {
    this.pad = pad;
    this.speed = 1;
    this.natural = true;
    // What the computer does with gestures: dock actions it has, and pinch (magnify).
    this.actions = new Set();
    this.magnifies = false;
    this.swiped = false;
    this.pinching = false;
    this.send = send;
    this.onDrag = onDrag;
    this.haptic = haptic;
    this.touches = new Map();
    this.gesture = null; // 'one' | 'two'
    this.startedAt = 0;
    this.moved = false;
    this.dragging = false;
    this.holdTimer = 0;
    this.pending = { x: 0, y: 0, ms: 0 };
    this.scrollPending = { x: 0, y: 0 };
    this.scrolling = false;
    this.velocity = { x: 0, y: 0 };
    this.momentum = 0;
    this.frame = 0;
    this.seq = 0;
    this.owner = Math.floor(Math.random() * 1e9);
    this.lastMoveAt = 0;
    this.maxTouches = 0;
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
      pad.addEventListener(type, (e) => this[type](e));
    }
    pad.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  pointerdown(e) {
    e.preventDefault();
    capture(this.pad, e.pointerId);
    this.stopMomentum();
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY, startX: e.clientX, startY: e.clientY });
    this.maxTouches = Math.max(this.maxTouches, this.touches.size);
    if (this.touches.size === 1) {
      this.gesture = 'one';
      this.startedAt = performance.now();
      this.lastMoveAt = this.startedAt;
      this.moved = false;
      this.maxTouches = 1;
      clearTimeout(this.holdTimer);
      this.holdTimer = setTimeout(() => this.hold(), HOLD_MS);
    } else if (this.touches.size === 2) {
      clearTimeout(this.holdTimer);
      if (!this.dragging) {
        this.gesture = 'two';
        this.scrolling = false;
        this.pinching = false;
        this.velocity = { x: 0, y: 0 };
        this.spread = this.distance();
      }
    } else if (this.touches.size === 3 && !this.dragging) {
      this.endScroll();
      this.gesture = 'three';
      this.swiped = false;
    }
  }

  // The user's choices: pointer speed (1 is the default) and natural scrolling (the
  // content follows the fingers).
  setSettings({ speed, natural }) {
    if (speed > 0) this.speed = speed;
    if (typeof natural === 'boolean') this.natural = natural;
  }

  // What the computer can act on: on a Mac every dock action and pinch to zoom; on
  // Linux only showing the desktop, and no pinch.
  setPlatform(platform) {
    const mac = platform === 'darwin';
    this.actions = new Set(mac ? ['mission', 'appexpose', 'desktop'] : ['desktop']);
    this.magnifies = mac;
  }

  distance() {
    const [a, b] = [...this.touches.values()];
    return a && b ? Math.hypot(a.x - b.x, a.y - b.y) : 0;
  }

  // Three fingers moved together from where they landed: up shows every window, down
  // the desktop; once per gesture.
  swipe() {
    if (this.swiped) return;
    const list = [...this.touches.values()];
    const dx = list.reduce((s, t) => s + t.x - t.startX, 0) / list.length;
    const dy = list.reduce((s, t) => s + t.y - t.startY, 0) / list.length;
    if (Math.hypot(dx, dy) < SWIPE) return;
    this.swiped = true;
    let action = null;
    if (Math.abs(dy) > Math.abs(dx)) action = dy < 0 ? 'mission' : 'desktop';
    else action = 'appexpose';
    if (!this.actions.has(action)) return;
    this.haptic();
    this.send({ t: 'dock', k: action });
  }

  hold() {
    if (this.gesture !== 'one' || this.moved || this.dragging) return;
    this.dragging = true;
    this.haptic();
    this.onDrag(true);
    this.send({ t: 'down', b: 'left' });
  }

  pointermove(e) {
    const touch = this.touches.get(e.pointerId);
    if (!touch) return;
    const dx = e.clientX - touch.x;
    const dy = e.clientY - touch.y;
    touch.x = e.clientX;
    touch.y = e.clientY;
    if (Math.hypot(touch.x - touch.startX, touch.y - touch.startY) > TAP_SLOP) this.moved = true;
    if (this.gesture === 'one' || (this.dragging && this.touches.size === 1)) {
      if (!this.moved && !this.dragging) return;
      const now = performance.now();
      this.pending.x += dx;
      this.pending.y += dy;
      this.pending.ms += now - this.lastMoveAt;
      this.lastMoveAt = now;
    } else if (this.gesture === 'two') {
      const spread = this.distance();
      if (this.magnifies && !this.scrolling && (this.pinching || Math.abs(spread - this.spread) > PINCH)) {
        // Fingers apart or together: the computer zooms by the change since the last move.
        const phase = this.pinching ? CHANGED : BEGAN;
        this.pinching = true;
        if (spread && this.spread) this.send({ t: 'gesture', k: 'zoom', v: Math.round(((spread - this.spread) / 200) * 1000) / 1000, p: phase });
        this.spread = spread;
        return;
      }
      // Both fingers move together: half of each finger's move is the centroid's move.
      this.scrollPending.x += dx / 2;
      this.scrollPending.y += dy / 2;
    } else if (this.gesture === 'three') {
      this.swipe();
      return;
    }
    this.schedule();
  }

  schedule() {
    if (!this.frame) this.frame = requestAnimationFrame(() => this.flush());
  }

  // One message per display refresh, whatever the touch rate.
  flush() {
    this.frame = 0;
    if (this.pending.x || this.pending.y) {
      const d = accelerate(this.pending, this.pending.ms, this.speed);
      this.pending = { x: 0, y: 0, ms: 0 };
      this.seq += 1;
      this.send({ t: 'move', dx: round(d.x), dy: round(d.y), q: this.seq, o: this.owner });
    }
    const s = this.scrollPending;
    if (s.x || s.y) {
      if (!this.scrolling && Math.hypot(s.x, s.y) < 2 && !this.moved) return;
      this.scrollPending = { x: 0, y: 0 };
      const phase = this.scrolling ? CHANGED : BEGAN;
      this.scrolling = true;
      this.velocity = { x: this.velocity.x * 0.5 + s.x * 0.5, y: this.velocity.y * 0.5 + s.y * 0.5 };
      this.send({ t: 'scroll', dx: this.scrolled(s.x), dy: this.scrolled(s.y), p: phase });
    }
  }

  // A finger's move as the scroll it makes: with natural scrolling the content follows it.
  scrolled(v) {
    return round(v * 1.5 * (this.natural ? 1 : -1));
  }

  endScroll() {
    if (!this.scrolling) return;
    this.send({ t: 'scroll', dx: 0, dy: 0, p: ENDED });
    this.scrolling = false;
  }

  pointerup(e) {
    const touch = this.touches.get(e.pointerId);
    if (!touch) return;
    this.touches.delete(e.pointerId);
    if (this.touches.size > 0) return;
    clearTimeout(this.holdTimer);
    const quick = performance.now() - this.startedAt < TAP_MS;
    this.flush();
    if (this.dragging) {
      this.dragging = false;
      this.onDrag(false);
      this.send({ t: 'up', b: 'left' });
    } else if (this.gesture === 'three' || this.maxTouches >= 3) {
      // A swipe acted already; a three-finger tap does nothing.
    } else if (this.pinching) {
      this.send({ t: 'gesture', k: 'zoom', v: 0, p: ENDED });
      this.pinching = false;
    } else if (this.gesture === 'two' || this.maxTouches >= 2) {
      if (this.scrolling) {
        this.endScroll();
        this.startMomentum();
      } else if (quick && !this.moved) {
        this.send({ t: 'click', b: 'right' });
      }
    } else if (quick && !this.moved) {
      this.send({ t: 'click', b: 'left' });
    }
    this.gesture = null;
  }

  pointercancel(e) {
    this.pointerup(e);
  }

  // The page keeps sliding after a flick, slowing down as a real trackpad's does.
  startMomentum() {
    let { x, y } = this.velocity;
    if (Math.hypot(x, y) < 3) return;
    let first = true;
    const step = () => {
      x *= 0.93;
      y *= 0.93;
      if (Math.hypot(x, y) < 0.5) {
        this.send({ t: 'scroll', dx: 0, dy: 0, m: ENDED });
        this.momentum = 0;
        return;
      }
      this.send({ t: 'scroll', dx: this.scrolled(x), dy: this.scrolled(y), m: first ? BEGAN : CHANGED });
      first = false;
      this.momentum = requestAnimationFrame(step);
    };
    this.momentum = requestAnimationFrame(step);
  }

  stopMomentum() {
    if (!this.momentum) return;
    cancelAnimationFrame(this.momentum);
    this.momentum = 0;
    this.send({ t: 'scroll', dx: 0, dy: 0, m: ENDED });
  }
}

function round(v) {
  return Math.round(v * 10) / 10;
}
