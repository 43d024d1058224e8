// The trackpad: relative moves with acceleration, tap to click, two-finger tap for
// the right button, two-finger scroll with scroll and momentum phases, and
// press-and-hold to drag.

import { capture } from './pointer_capture.js';

// Scroll and momentum phases as the computer's input expects them.
const BEGAN = 1;
const CHANGED = 4;
const ENDED = 8;

const TAP_MS = 250;
const TAP_SLOP = 9; // px a finger may wander and still tap
const HOLD_MS = 450;
const SPEED = 1.35;

// Slow moves stay precise, fast ones cross the screen: gain grows with speed (px/ms).
export function accelerate(delta, ms) {
  const speed = Math.hypot(delta.x, delta.y) / Math.max(ms, 4);
  const gain = SPEED * (1 + Math.min(speed, 3) * 1.1);
  return { x: delta.x * gain, y: delta.y * gain };
}

export class Trackpad {
  constructor(pad, send, { onDrag = () => {}, haptic = () => {} } = {}) {
    this.pad = pad;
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
        this.velocity = { x: 0, y: 0 };
      }
    }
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
      // Both fingers move together: half of each finger's move is the centroid's move.
      this.scrollPending.x += dx / 2;
      this.scrollPending.y += dy / 2;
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
      const d = accelerate(this.pending, this.pending.ms);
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
      this.send({ t: 'scroll', dx: round(s.x * 1.5), dy: round(s.y * 1.5), p: phase });
    }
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
    } else if (this.gesture === 'two' || this.maxTouches >= 2) {
      if (this.scrolling) {
        this.send({ t: 'scroll', dx: 0, dy: 0, p: ENDED });
        this.scrolling = false;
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
      this.send({ t: 'scroll', dx: round(x * 1.5), dy: round(y * 1.5), m: first ? BEGAN : CHANGED });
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
