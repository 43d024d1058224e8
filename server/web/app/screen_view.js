// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's screen on the device: the picture fitted into the view, pinch to
// zoom and pan it, two fingers to scroll, taps of one, two and three fingers for the
// left, right and middle buttons, touches and mouse turned into pointer commands
// (absolute, or relative in the trackpad style), and the computer's pointer drawn
// where "cur" says.

import { capture } from './pointer_capture.js';

const TAP_MS = 300;
const TAP_SLOP = 10;
const MULTI_TAP_MS = 450; // fingers of a two- or three-finger tap rarely land and lift together
const MULTI_TAP_SLOP = 24;
const PINCH_DECIDES = 24; // px the fingers' distance changes before it is a pinch
const SCROLL_DECIDES = 12; // px the fingers move together before it is a scroll
const MIN_CURSOR = 16; // CSS px: the pointer stays visible on a small picture
// Scroll phases as the computer's input expects them.
const BEGAN = 1;
const CHANGED = 4;
const ENDED = 8;
const HOLD_MS = 400;
const MAX_ZOOM = 5;

export class ScreenView {
  constructor({ viewport, picture, canvas, cursor }, send) {
    this.viewport = viewport;
    this.picture = picture;
    this.canvas = canvas;
    this.cursor = cursor;
    this.send = send;
    this.size = { w: 16, h: 9 }; // picture pixels
    this.points = { w: 0, h: 0 }; // the screen's size in points ("screen" message)
    this.base = { x: 0, y: 0, w: 0, h: 0 }; // fitted picture in CSS px, unzoomed
    this.zoom = 1;
    this.pan = { x: 0, y: 0 };
    this.touches = new Map();
    this.pinch = null;
    this.tap = null;
    this.holdTimer = 0;
    this.dragging = false;
    this.relative = false;
    this.speed = 1;
    this.scrollPending = { x: 0, y: 0 };
    this.scrollFrom = null;
    this.scrollFrame = 0;
    this.scrolling = false;
    this.hover = null;
    this.frame = 0;
    this.seq = 0;
    this.owner = Math.floor(Math.random() * 1e9);
    this.shape = null; // { w, h, hx, hy } in points
    this.at = null; // last "cur" position
    this.shownTimer = 0;
    this.shown = 0; // the width last reported with "shows"
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
      viewport.addEventListener(type, (e) => this[type](e));
    }
    viewport.addEventListener('wheel', (e) => this.wheel(e), { passive: false });
    viewport.addEventListener('contextmenu', (e) => e.preventDefault());
    new ResizeObserver(() => this.layout()).observe(viewport);
  }

  setPictureSize(w, h) {
    this.size = { w, h };
    this.layout();
  }

  setScreen(message) {
    if (message.pw > 0 && message.ph > 0) this.points = { w: message.pw, h: message.ph };
    this.drawCursor();
  }

  layout() {
    const vw = this.viewport.clientWidth;
    const vh = this.viewport.clientHeight;
    if (!vw || !vh) return;
    const scale = Math.min(vw / this.size.w, vh / this.size.h);
    const w = this.size.w * scale;
    const h = this.size.h * scale;
    this.base = { x: (vw - w) / 2, y: (vh - h) / 2, w, h };
    this.picture.style.width = `${w}px`;
    this.picture.style.height = `${h}px`;
    this.applyZoom();
  }

  applyZoom() {
    // Keep the zoomed picture covering the view where it can.
    const vw = this.viewport.clientWidth;
    const vh = this.viewport.clientHeight;
    const w = this.base.w * this.zoom;
    const h = this.base.h * this.zoom;
    const limit = (pan, size, view, offset) => (size <= view ? (view - size) / 2 - offset : Math.min(-offset, Math.max(view - size - offset, pan)));
    this.pan.x = limit(this.pan.x, w, vw, 0);
    this.pan.y = limit(this.pan.y, h, vh, 0);
    this.picture.style.transform = `translate(${this.pan.x}px, ${this.pan.y}px) scale(${this.zoom})`;
    this.drawCursor();
    this.reportShown();
  }

  // Tells the computer how many of this device's pixels the picture really covers (zoom
  // included), once the layout has settled: the stream is made no wider than that.
  reportShown() {
    clearTimeout(this.shownTimer);
    this.shownTimer = setTimeout(() => {
      if (!this.base.w || !this.viewport.clientWidth) return;
      const w = Math.round(this.base.w * this.zoom * devicePixelRatio);
      const h = Math.round(this.base.h * this.zoom * devicePixelRatio);
      if (w === this.shown) return;
      this.shown = w;
      this.send({ t: 'shows', w, h });
    }, 700);
  }

  // A new connection or mode: the computer knows nothing of the picture's size yet.
  forgetShown() {
    this.shown = 0;
    this.reportShown();
  }

  resetZoom() {
    this.zoom = 1;
    this.pan = { x: 0, y: 0 };
    this.applyZoom();
  }

  // A point of the page as a fraction of the computer's screen.
  toScreen(clientX, clientY) {
    const r = this.canvas.getBoundingClientRect();
    return {
      x: Math.min(1, Math.max(0, (clientX - r.left) / r.width)),
      y: Math.min(1, Math.max(0, (clientY - r.top) / r.height)),
    };
  }

  moveTo(p) {
    this.seq += 1;
    this.send({ t: 'moveTo', x: p.x, y: p.y, q: this.seq, o: this.owner });
    // Show the pointer there at once; the computer's report follows.
    this.showCursorAt(p.x, p.y);
  }

  // Pointer style for touches: 'touch' puts the pointer under the finger, 'trackpad'
  // moves it relatively, as a laptop's trackpad does, and taps click where it is.
  setPointerStyle(style) {
    this.relative = style === 'trackpad';
  }

  // Screen points per CSS px of the picture as it is shown now (zoom included).
  pointsPerPixel() {
    return this.points.w && this.base.w ? this.points.w / (this.base.w * this.zoom) : 1;
  }

  pointerdown(e) {
    e.preventDefault();
    capture(this.viewport, e.pointerId);
    if (e.pointerType === 'mouse') {
      this.moveTo(this.toScreen(e.clientX, e.clientY));
      this.send({ t: 'down', b: mouseButton(e), mods: modsOf(e) });
      return;
    }
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY, sx: e.clientX, sy: e.clientY });
    if (this.touches.size === 1) {
      this.stopScroll();
      this.tap = { x: e.clientX, y: e.clientY, at: performance.now(), moved: false, fingers: 1, kind: null };
      clearTimeout(this.holdTimer);
      this.holdTimer = setTimeout(() => this.hold(), HOLD_MS);
    } else if (this.tap) {
      clearTimeout(this.holdTimer);
      this.tap.fingers = Math.max(this.tap.fingers, this.touches.size);
      if (this.touches.size === 2 && !this.dragging) this.pinch = this.pinchState();
    }
  }

  hold() {
    if (!this.tap || this.tap.moved || this.touches.size !== 1) return;
    this.dragging = true;
    if (navigator.vibrate) navigator.vibrate(10);
    if (!this.relative) this.moveTo(this.toScreen(this.tap.x, this.tap.y));
    this.send({ t: 'down', b: 'left' });
  }

  pinchState() {
    const [a, b] = [...this.touches.values()];
    return {
      distance: Math.hypot(a.x - b.x, a.y - b.y) || 1,
      center: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 },
      zoom: this.zoom,
      pan: { ...this.pan },
    };
  }

  pointermove(e) {
    if (e.pointerType === 'mouse') {
      this.hover = { x: e.clientX, y: e.clientY };
      if (!this.frame) {
        this.frame = requestAnimationFrame(() => {
          this.frame = 0;
          if (this.hover) this.moveTo(this.toScreen(this.hover.x, this.hover.y));
        });
      }
      return;
    }
    const touch = this.touches.get(e.pointerId);
    if (!touch || !this.tap) return;
    const dx = e.clientX - touch.x;
    const dy = e.clientY - touch.y;
    touch.x = e.clientX;
    touch.y = e.clientY;
    // Each finger against where it landed; fingers of a multi-finger tap wander more.
    const slop = this.tap.fingers > 1 ? MULTI_TAP_SLOP : TAP_SLOP;
    if (Math.hypot(touch.x - touch.sx, touch.y - touch.sy) > slop) this.tap.moved = true;
    if (this.tap.fingers > 1) {
      if (this.touches.size === 2 && this.pinch) this.twoFingers();
      return;
    }
    if (this.relative && (this.tap.moved || this.dragging)) {
      clearTimeout(this.holdTimer);
      this.moveBy(dx, dy);
    } else if (this.dragging || (this.tap.moved && this.zoom === 1)) {
      // A finger dragging across the picture leads the pointer (with the button while held).
      clearTimeout(this.holdTimer);
      this.moveTo(this.toScreen(e.clientX, e.clientY));
    } else if (this.tap.moved) {
      // Zoomed in: one finger pans.
      this.pan.x += dx;
      this.pan.y += dy;
      this.applyZoom();
    }
  }

  // Two fingers either pinch (the picture zooms) or move together (the computer scrolls
  // under the pointer); which one is decided once, by what changes first.
  twoFingers() {
    const now = this.pinchState();
    const tap = this.tap;
    if (!tap.kind) {
      if (Math.abs(now.distance - this.pinch.distance) > PINCH_DECIDES) tap.kind = 'pinch';
      else if (Math.hypot(now.center.x - this.pinch.center.x, now.center.y - this.pinch.center.y) > SCROLL_DECIDES) {
        tap.kind = 'scroll';
        this.scrollFrom = now.center;
      } else return;
    }
    if (tap.kind === 'scroll') {
      // The content moves with the fingers, as far as they moved over the picture.
      const k = this.pointsPerPixel();
      this.scrollPending.x += (now.center.x - this.scrollFrom.x) * k;
      this.scrollPending.y += (now.center.y - this.scrollFrom.y) * k;
      this.scrollFrom = now.center;
      if (!this.scrollFrame) this.scrollFrame = requestAnimationFrame(() => this.flushScroll());
      return;
    }
    const zoom = Math.min(MAX_ZOOM, Math.max(1, this.pinch.zoom * (now.distance / this.pinch.distance)));
    // The point under the fingers stays under them while zooming.
    const vp = this.viewport.getBoundingClientRect();
    const cx = this.pinch.center.x - vp.left;
    const cy = this.pinch.center.y - vp.top;
    const k = zoom / this.pinch.zoom;
    this.zoom = zoom;
    this.pan.x = cx - (cx - this.pinch.pan.x) * k + (now.center.x - this.pinch.center.x);
    this.pan.y = cy - (cy - this.pinch.pan.y) * k + (now.center.y - this.pinch.center.y);
    this.applyZoom();
  }

  // One scroll message per display refresh, phased as a trackpad's.
  flushScroll() {
    this.scrollFrame = 0;
    const s = this.scrollPending;
    if (!s.x && !s.y) return;
    this.scrollPending = { x: 0, y: 0 };
    this.send({ t: 'scroll', dx: round(s.x), dy: round(s.y), p: this.scrolling ? CHANGED : BEGAN });
    this.scrolling = true;
  }

  stopScroll() {
    cancelAnimationFrame(this.scrollFrame);
    this.scrollFrame = 0;
    if (this.scrolling) this.flushScroll();
    if (this.scrolling) this.send({ t: 'scroll', dx: 0, dy: 0, p: ENDED });
    this.scrolling = false;
    this.scrollPending = { x: 0, y: 0 };
  }

  // The trackpad-style pointer: the finger's move over the picture, in screen points.
  moveBy(dx, dy) {
    const k = this.pointsPerPixel() * this.speed;
    const mx = round(dx * k);
    const my = round(dy * k);
    if (!mx && !my) return;
    this.seq += 1;
    this.send({ t: 'move', dx: mx, dy: my, q: this.seq, o: this.owner });
    if (this.at && this.points.w) {
      this.showCursorAt(
        Math.min(1, Math.max(0, this.at.x + mx / this.points.w)),
        Math.min(1, Math.max(0, this.at.y + my / this.points.h)),
      );
    }
  }

  pointerup(e) {
    if (e.pointerType === 'mouse') {
      this.send({ t: 'up', b: mouseButton(e) });
      return;
    }
    if (!this.touches.delete(e.pointerId)) return;
    if (this.touches.size > 0) {
      if (this.touches.size < 2) this.pinch = null;
      return;
    }
    clearTimeout(this.holdTimer);
    const tap = this.tap;
    this.tap = null;
    this.pinch = null;
    this.stopScroll();
    if (this.dragging) {
      this.dragging = false;
      this.send({ t: 'up', b: 'left' });
      return;
    }
    if (!tap || tap.moved || tap.kind) return;
    if (performance.now() - tap.at > (tap.fingers > 1 ? MULTI_TAP_MS : TAP_MS)) return;
    const button = tap.fingers >= 3 ? 'middle' : tap.fingers === 2 ? 'right' : 'left';
    // A touch pointer clicks where the first finger landed, a trackpad-style one where it is.
    if (!this.relative) this.moveTo(this.toScreen(tap.x, tap.y));
    this.send({ t: 'click', b: button });
  }

  pointercancel(e) {
    this.pointerup(e);
  }

  wheel(e) {
    e.preventDefault();
    if (e.ctrlKey) {
      this.zoom = Math.min(MAX_ZOOM, Math.max(1, this.zoom * Math.exp(-e.deltaY / 200)));
      this.applyZoom();
      return;
    }
    const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? 400 : 1;
    this.send({ t: 'scroll', dx: -e.deltaX * unit, dy: -e.deltaY * unit });
  }

  setShape(message) {
    this.shape = { w: message.w, h: message.h, hx: message.hx, hy: message.hy };
    this.cursor.src = `data:image/png;base64,${message.png}`;
    this.drawCursor();
  }

  setCursor(message) {
    this.showCursorAt(message.x, message.y);
  }

  showCursorAt(x, y) {
    this.at = { x, y };
    this.drawCursor();
  }

  drawCursor() {
    const at = this.at;
    if (!at || !this.shape || !this.points.w || at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) {
      this.cursor.hidden = true;
      return;
    }
    // CSS px of the unzoomed picture per screen point; the picture's own transform zooms.
    // A small picture still shows a pointer a person can see.
    const { w, h, hx, hy } = this.shape;
    const k = Math.max(this.base.w / this.points.w, MIN_CURSOR / this.zoom / Math.max(h, 1));
    this.cursor.hidden = false;
    this.cursor.style.width = `${w * k}px`;
    this.cursor.style.height = `${h * k}px`;
    this.cursor.style.transform = `translate(${at.x * this.base.w - hx * k}px, ${at.y * this.base.h - hy * k}px)`;
  }
}

function mouseButton(e) {
  return e.button === 2 ? 'right' : e.button === 1 ? 'middle' : 'left';
}

function round(v) {
  return Math.round(v * 10) / 10;
}

function modsOf(e) {
  const mods = [];
  if (e.ctrlKey) mods.push('ctrl');
  if (e.altKey) mods.push('alt');
  if (e.metaKey) mods.push('cmd');
  if (e.shiftKey) mods.push('shift');
  return mods;
}
