// Halvek on a device: link once, then use the computer as a trackpad, view and
// control its screen, or extend it with this device's screen.

import { Connection, storedLink, forgetLink, hello, link } from './connection.js';
import { Trackpad } from './trackpad.js';
import { ScreenView } from './screen_view.js';
import { VideoSink } from './video.js';
import { RtcLink } from './rtc.js';
import { Sound } from './sound.js';
import { Keyboard, keyName, modsOf } from './keyboard.js';
import { capture } from './pointer_capture.js';
import { t, fromComputer, pickLanguage, useLanguage, translatePage } from './i18n.js';

useLanguage(pickLanguage());
translatePage();

const $ = (id) => document.getElementById(id);
const MODE_KEY = 'halvek.mode';
const SOUND_KEY = 'halvek.sound';

// What tests and the curious can read: pictures decoded, their size, the codec in use.
// rtc: the peer connection's state; fallback: why pictures come over the WebSocket instead.
// channel: why the encrypted channel last failed.
const stats = { video: 0, jpeg: 0, decoded: 0, width: 0, height: 0, codec: '', sound: 0, played: 0, dry: 0, rtc: '', fallback: '', channel: '' };
// The read-out's figures (see paintLatency).
const figures = { page: [], fps: undefined, kbps: undefined, bytes: 0, frames: 0, at: 0, jpegBytes: 0, jpegArrived: 0 };
window.halvekStats = stats;

const state = {
  link: null, // read from storage by boot()
  mode: ['trackpad', 'screen', 'extend'].includes(localStorage.getItem(MODE_KEY)) ? localStorage.getItem(MODE_KEY) : 'trackpad',
  sound: localStorage.getItem(SOUND_KEY) === 'on',
  // H.264 over WebRTC (plain http too), else JPEG pictures over the WebSocket.
  codec: RtcLink.available() ? 'h264' : 'jpeg',
  settings: { clipboard: 'both', sound: true },
  status: { ax: true, screen: true },
  displays: [],
  view: 0,
  computer: '',
  connected: false,
  everConnected: false,
  desktopDown: false, // the computer said its desktop cannot be controlled now
  apps: new Map(), // id -> icon, kept across listings
  wakeLock: null,
  probing: null,
  rtt: null,
};

// ---------- messages on screen ----------

let toastTimer = 0;
function toast(text, ms = 4000) {
  const el = $('toast');
  el.textContent = text;
  el.hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { el.hidden = true; }, ms);
}

function banner(text) {
  const el = $('banner');
  el.textContent = text || '';
  el.hidden = !text;
}

function showView(id) {
  for (const view of ['link-view', 'ended-view', 'main-view']) $(view).hidden = view !== id;
}

// ---------- linking ----------

function guessDevice() {
  const ua = navigator.userAgent;
  const touch = navigator.maxTouchPoints > 0;
  const short = Math.min(screen.width, screen.height);
  if (/iPad/.test(ua) || (/Macintosh/.test(ua) && touch)) return { kind: 'tablet', name: 'iPad' };
  if (/iPhone/.test(ua)) return { kind: 'phone', name: 'iPhone' };
  if (/Android/.test(ua)) return /Mobile/.test(ua) ? { kind: 'phone', name: 'Android phone' } : { kind: 'tablet', name: 'Android tablet' };
  if (touch && short < 600) return { kind: 'phone', name: 'Phone' };
  if (touch) return { kind: 'tablet', name: 'Tablet' };
  return { kind: 'computer', name: 'Browser' };
}

let linkBy = 'pin';
function setLinkBy(by) {
  linkBy = by;
  $('link-by-pin').setAttribute('aria-selected', String(by === 'pin'));
  $('link-by-code').setAttribute('aria-selected', String(by === 'code'));
  $('pin-field').hidden = by !== 'pin';
  $('code-field').hidden = by !== 'code';
  $('link-error').hidden = true;
  (by === 'pin' ? $('pin-input') : $('code-input')).focus();
}

function showLink(reason) {
  showView('link-view');
  $('link-title').textContent = state.computer ? t('Use %@', state.computer) : t('Use your computer');
  if (!$('name-input').value) $('name-input').value = localStorage.getItem('halvek.name') || guessDevice().name;
  const error = $('link-error');
  error.textContent = reason || '';
  error.hidden = !reason;
}

async function submitLink(e) {
  e.preventDefault();
  const button = $('link-button');
  const error = $('link-error');
  const name = $('name-input').value.trim() || guessDevice().name;
  const body = { name, kind: guessDevice().kind, w: Math.round(screen.width * devicePixelRatio), h: Math.round(screen.height * devicePixelRatio) };
  if (linkBy === 'pin') {
    const pin = $('pin-input').value.replace(/\D/g, '');
    if (pin.length !== 6) {
      error.textContent = t('The PIN has six digits.');
      error.hidden = false;
      return;
    }
    body.pin = pin;
  } else {
    const code = $('code-input').value.trim();
    if (code.replace(/[^0-9a-z]/gi, '').length !== 8) {
      error.textContent = t('A link code has eight letters and digits, like ABCD-EFGH.');
      error.hidden = false;
      return;
    }
    body.code = code;
  }
  button.disabled = true;
  button.textContent = t('Linking…');
  error.hidden = true;
  try {
    localStorage.setItem('halvek.name', name);
    state.link = await link(body);
    $('pin-input').value = '';
    $('code-input').value = '';
    startConnection();
  } catch (err) {
    error.textContent = fromComputer(err.message);
    error.hidden = false;
    if (err.status === 429 && err.retryAfter > 0) {
      countDown(err.retryAfter);
      return;
    }
  } finally {
    if (!linkWait) {
      button.disabled = false;
      button.textContent = t('Link');
    }
  }
}

// After too many tries the computer names a wait: count it down, then allow the next try.
let linkWait = 0;
function countDown(seconds) {
  const button = $('link-button');
  const error = $('link-error');
  const until = Date.now() + seconds * 1000;
  clearInterval(linkWait);
  const paint = () => {
    const left = Math.ceil((until - Date.now()) / 1000);
    if (left <= 0) {
      clearInterval(linkWait);
      linkWait = 0;
      button.disabled = false;
      button.textContent = t('Link');
      error.textContent = t('You can try again now.');
      return;
    }
    button.disabled = true;
    button.textContent = t('Wait %d s', left);
    error.textContent = left === 1 ? t('Too many tries. Try again in 1 second.') : t('Too many tries. Try again in %d seconds.', left);
  };
  paint();
  linkWait = setInterval(paint, 250);
}

// ---------- the connection ----------

const connection = new Connection({
  message: (m) => onMessage(m),
  binary: (type, bytes) => onBinary(type, bytes),
  state: (name, detail) => onConnectionState(name, detail),
});
const send = (message) => connection.send(message);

// The display's refresh rate, from the animation frames of the first half second.
const refresh = { fps: 60 };
(function measureRefresh() {
  let frames = 0;
  const start = performance.now();
  const step = (now) => {
    frames += 1;
    if (now - start < 500) {
      requestAnimationFrame(step);
      return;
    }
    const rate = (frames * 1000) / (now - start);
    // The nearest common rate: a busy first second must not ask for 47 pictures.
    refresh.fps = [30, 60, 90, 120, 144].reduce((best, r) => (Math.abs(r - rate) < Math.abs(best - rate) ? r : best), 60);
  };
  requestAnimationFrame(step);
})();

function modeFields() {
  const dpr = Math.round(devicePixelRatio * 100) / 100;
  const fps = refresh.fps;
  if (state.mode === 'extend') {
    return { mode: 'extend', w: Math.round(innerWidth), h: Math.round(innerHeight), dpr, codec: state.codec, fps };
  }
  // The desktop is wide: ask for the longer side so turning the device keeps it sharp.
  const long = Math.max(screen.width, screen.height);
  const short = Math.min(screen.width, screen.height);
  return { mode: state.mode, w: Math.round(long), h: Math.round(short), dpr, codec: state.codec, fps };
}

function startConnection() {
  showView('main-view');
  $('host-name').textContent = state.link.name || state.computer || t('Computer');
  applyMode(state.mode, false);
  connection.start(state.link, () => ({ ...modeFields(), sound: state.sound, idle: document.hidden }));
}

function onConnectionState(name, detail) {
  const dot = $('status-dot');
  dot.className = 'status-dot' + (name === 'live' ? ' live' : name === 'retrying' || name === 'connecting' ? ' trying' : '');
  state.connected = name === 'live';
  // Without a connection the picture is stale and the figures mean nothing.
  document.body.classList.toggle('offline', name !== 'live');
  if (name !== 'live') {
    state.rtt = null;
    state.latency = undefined;
    forgetFigures();
    paintLatency();
  }
  if (name === 'live') {
    banner('');
    stats.channel = '';
    state.everConnected = true;
    return;
  }
  // Nothing is sent in the clear: without the encrypted channel the page waits and says why.
  if (name === 'insecure') {
    stats.channel = detail.reason;
    banner(t('No encrypted connection to the computer: %@. Trying again…', fromComputer(detail.reason)));
    return;
  }
  if (name === 'away') {
    banner(t('The computer is not reachable through the internet right now. Trying again…'));
    return;
  }
  if (name === 'stalled') {
    banner(t('Nothing arrives from the computer. Reconnecting…'));
    return;
  }
  if (name === 'retrying') {
    rtc.lost();
    if (stats.channel) banner(t('No encrypted connection to the computer: %@. Trying again…', fromComputer(stats.channel)));
    else banner(state.everConnected ? t('Connection lost. Reconnecting…') : t('Cannot reach the computer. Trying again…'));
    return;
  }
  if (name === 'forgotten') {
    state.link = null;
    video.reset();
    showLink(detail.reason ? fromComputer(detail.reason) : t('This device is no longer linked. Link it again.'));
    return;
  }
  if (name === 'ended') {
    video.reset();
    showView('ended-view');
    $('ended-title').textContent = detail.code === 4004 ? t('Open in another window') : t('Disconnected');
    $('ended-text').textContent = detail.reason ? fromComputer(detail.reason) : t('The computer ended the connection.');
  }
}

function onMessage(m) {
  switch (m.t) {
    case 'welcome':
      state.computer = m.name;
      $('host-name').textContent = m.name;
      $('menu-title').textContent = m.name;
      $('device-line').textContent = t('Linked as “%@”.', m.device.name);
      state.settings = m.settings;
      state.link.name = m.name;
      keyboard.nameModifiers(m.platform);
      trackpad.setPlatform(m.platform);
      applySettings();
      if (state.sound) sound.start().catch(() => {});
      // A new connection: the computer knows no peer connection of this page any more.
      rtc.lost();
      startRtc();
      view.forgetShown();
      break;
    case 'rtcOffer':
      rtc.offer(m);
      break;
    case 'rtcClose':
      rtc.refused(m);
      break;
    case 'settings':
      state.settings = { clipboard: m.clipboard, sound: m.sound };
      state.computer = m.name;
      $('host-name').textContent = m.name;
      applySettings();
      break;
    case 'status':
      if (state.desktopDown) banner('');
      state.desktopDown = false;
      state.status = { ax: m.ax, screen: m.screen };
      if (!m.ax) toast(t('The computer does not let Halvek control the mouse and keyboard right now.'));
      updateWaiting();
      break;
    case 'displays':
      state.displays = Array.isArray(m.list) ? m.list : [];
      renderDisplays();
      break;
    case 'screen':
      view.setScreen(m);
      stats.codec = m.codec;
      break;
    case 'cur':
      view.setCursor(m);
      break;
    case 'curimg':
      view.setShape(m);
      break;
    case 'focus':
      if (m.raise && (m.k === 'text' || m.k === 'secure') && state.mode === 'screen') keyboard.show(true);
      break;
    case 'probed':
      probed(m);
      break;
    case 'fitted':
      if (state.mode === 'extend' && !m.exact) toast(t('The computer could not make an extra screen of this size; showing its own screen instead.'), 6000);
      break;
    case 'error':
      // Stays until the computer reports again.
      if (m.code === 'desktop') {
        state.desktopDown = true;
        banner(fromComputer(m.msg));
        break;
      }
      toast(m.msg ? fromComputer(m.msg) : t('Something failed on the computer.'), 7000);
      break;
    case 'clip':
      receiveClip(m.s);
      break;
    case 'apps':
      renderApps(m.list);
      break;
    case 'appicon':
      if (state.apps.has(m.id)) state.apps.set(m.id, m.icon);
      break;
    case 'rtt':
      state.rtt = m.ms;
      paintLatency();
      break;
    default:
      break;
  }
}

function onBinary(type, bytes) {
  if (type === 'V') {
    // H.264 over the WebSocket is for device apps that decode it; this page takes it over WebRTC.
    stats.video += 1;
  } else if (type === 'J') {
    stats.jpeg += 1;
    figures.jpegBytes += bytes.length;
    figures.jpegArrived = performance.now();
    video.jpeg(bytes);
  } else if (type === 'A') {
    stats.sound += 1;
    sound.play(bytes);
  }
}

// ---------- modes ----------

function applyMode(mode, tell = true) {
  state.mode = mode;
  localStorage.setItem(MODE_KEY, mode);
  for (const b of document.querySelectorAll('.modes button')) b.setAttribute('aria-pressed', String(b.dataset.mode === mode));
  const viewing = mode !== 'trackpad';
  $('trackpad-pane').hidden = viewing;
  $('screen-pane').hidden = !viewing;
  document.body.classList.toggle('extend', mode === 'extend');
  document.body.classList.remove('bar-shown');
  if (mode !== 'screen') leaveFullScreen();
  $('extend-menu').hidden = mode !== 'extend' && !document.body.classList.contains('full');
  $('latency-chip').hidden = !viewing;
  if (viewing && state.codec === 'jpeg' && !state.toldJpeg && !stats.fallback) {
    state.toldJpeg = true;
    toast(t('This browser has no WebRTC: the screen comes as a series of pictures.'), 6000);
  }
  if (viewing) {
    video.reset();
    $('screen-wait').hidden = false;
    updateWaiting();
    view.resetZoom();
    holdWakeLock();
  } else {
    releaseWakeLock();
    rtc.close();
  }
  if (tell) send({ t: 'mode', ...modeFields() });
  if (viewing) startRtc();
}

function updateWaiting() {
  $('screen-wait-text').textContent = !state.status.screen
    ? t('The computer does not allow Halvek to record its screen.')
    : state.mode === 'extend' ? t('Making an extra screen on the computer…') : t('Waiting for the computer’s screen…');
}

async function holdWakeLock() {
  try {
    if (navigator.wakeLock && !state.wakeLock) {
      state.wakeLock = await navigator.wakeLock.request('screen');
      state.wakeLock.addEventListener('release', () => { state.wakeLock = null; });
    }
  } catch { /* not allowed here (plain http, or battery saver): the screen may dim */ }
}

function releaseWakeLock() {
  if (state.wakeLock) state.wakeLock.release().catch(() => {});
  state.wakeLock = null;
}

// ---------- screen ----------

const view = new ScreenView({ viewport: $('viewport'), picture: $('picture'), canvas: $('screen-canvas'), cursor: $('cursor') }, send);
const video = new VideoSink($('screen-canvas'), {
  onSize: (w, h) => {
    stats.width = w;
    stats.height = h;
    view.setPictureSize(w, h);
  },
  onPicture: () => {
    stats.decoded += 1;
    // The page's share of a picture's age: from its arrival to its drawing.
    if (figures.jpegArrived) notePageShare(performance.now() - figures.jpegArrived);
    showPicture('canvas');
  },
});

// The picture in the <video> element (WebRTC) or on the canvas (JPEG): whichever came last.
function showPicture(where) {
  $('screen-video').hidden = where !== 'video';
  if (!$('screen-wait').hidden) $('screen-wait').hidden = true;
}

// ---------- WebRTC ----------

const rtc = new RtcLink({
  video: $('screen-video'),
  audio: $('sound-out'),
  send,
  auth: () => connection.auth,
  live: () => state.connected,
  onSize: (w, h) => {
    stats.width = w;
    stats.height = h;
    view.setPictureSize(w, h);
  },
  onPicture: (w, h, meta) => {
    stats.decoded += 1;
    // The page's share of a picture's age: from the last packet's arrival to the screen.
    if (meta && meta.receiveTime > 0 && meta.expectedDisplayTime > 0) notePageShare(meta.expectedDisplayTime - meta.receiveTime);
    showPicture('video');
  },
  onState: (name, why) => {
    stats.rtc = name;
    paintVideoLine();
    if (name !== 'failed') return;
    // JPEG pictures over the WebSocket from now on.
    stats.fallback = why;
    state.codec = 'jpeg';
    paintVideoLine();
    toast(t('No video connection: %@. The screen comes as a series of pictures.', fromComputer(why)), 7000);
    send({ t: 'mode', ...modeFields() });
  },
});

// For tests and benchmarks: the received video's (or sound's) figures.
window.halvekInbound = (kind) => rtc.inbound(kind);
paintVideoLine();

function startRtc() {
  if (state.mode === 'trackpad' || !state.connected || !RtcLink.available() || stats.fallback || rtc.wanted) return;
  rtc.open();
}

function paintVideoLine() {
  const line = $('video-line');
  if (stats.fallback) line.textContent = t('Video: still pictures, because %@.', fromComputer(stats.fallback));
  else if (!RtcLink.available()) line.textContent = t('Video: still pictures, because this browser has no WebRTC.');
  else if (stats.rtc === 'connected') line.textContent = t('Video: WebRTC (H.264).');
  else if (stats.rtc === 'connecting') line.textContent = t('Video: WebRTC, connecting…');
  else line.textContent = t('Video: WebRTC (H.264) while the screen is shown.');
}

// Latency: the computer paints a square, notes when capture saw it and when the
// encoder sent it; the network's share comes from the server's pings.
function measureLatency() {
  if (state.probing) return;
  state.probing = { rounds: 0, out: [] };
  $('latency-chip').textContent = t('Measuring…');
  probeNext();
}

function probeNext() {
  const p = state.probing;
  if (!p) return;
  if (p.rounds >= 4) {
    send({ t: 'probe', hide: true });
    state.probing = null;
    const out = p.out.sort((a, b) => a - b)[Math.floor(p.out.length / 2)];
    state.latency = out;
    paintLatency();
    return;
  }
  p.rounds += 1;
  send({ t: 'probe', white: p.rounds % 2 === 1 });
  p.timer = setTimeout(() => probeNext(), 1500);
}

function probed(m) {
  const p = state.probing;
  if (!p) return;
  clearTimeout(p.timer);
  p.out.push(m.out);
  setTimeout(() => probeNext(), 250);
}

// What the read-out shows, all measured by this page while the screen is shown: the
// pictures' own age (the computer's capture-to-send time from the probe, half the
// network's round trip, and the page's receive-to-screen time), frame rate and bitrate.

function notePageShare(ms) {
  if (!(ms >= 0 && ms < 5000)) return;
  figures.page.push(ms);
  if (figures.page.length > 60) figures.page.shift();
}

function forgetFigures() {
  Object.assign(figures, { page: [], fps: undefined, kbps: undefined, bytes: 0, frames: 0, at: 0, jpegArrived: 0 });
}

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Frame rate and bitrate, once a second: the peer connection's own counts, or the
// pictures and bytes received on the JPEG path.
async function sampleFigures() {
  if (!state.connected || state.mode === 'trackpad' || document.hidden) {
    forgetFigures();
    return;
  }
  let bytes = figures.jpegBytes;
  let frames = stats.decoded;
  if (stats.rtc === 'connected') {
    const inbound = await rtc.inbound('video').catch(() => null);
    if (!inbound) return;
    bytes = inbound.bytesReceived || 0;
    frames = inbound.framesDecoded || 0;
  }
  const now = performance.now();
  if (figures.at && now > figures.at && bytes >= figures.bytes && frames >= figures.frames) {
    const seconds = (now - figures.at) / 1000;
    figures.fps = (frames - figures.frames) / seconds;
    figures.kbps = ((bytes - figures.bytes) * 8) / 1000 / seconds;
  }
  figures.at = now;
  figures.bytes = bytes;
  figures.frames = frames;
  paintLatency();
}
setInterval(() => { sampleFigures(); }, 1000);

function paintLatency() {
  if (state.probing) return;
  const parts = [];
  if (state.latency !== undefined && state.rtt !== null) {
    const page = figures.page.length ? median(figures.page) : 0;
    parts.push(t('Delay %d ms', Math.round(state.latency + state.rtt / 2 + page)));
  }
  if (figures.fps !== undefined) parts.push(t('%d fps', Math.round(figures.fps)));
  if (figures.kbps !== undefined) parts.push(t('%@ Mbit/s', (figures.kbps / 1000).toFixed(1)));
  if (state.rtt !== null) parts.push(t('Network %d ms', state.rtt));
  $('latency-chip').textContent = !state.connected ? '—' : parts.length ? parts.join(' · ') : t('Measure delay');
}

// ---------- trackpad and keyboard ----------

const trackpad = new Trackpad($('pad'), send, {
  onDrag: (on) => $('pad').classList.toggle('dragging', on),
  haptic: () => navigator.vibrate && navigator.vibrate(10),
});

// How touches move the pointer, kept on this device.
const TOUCH_KEY = 'halvek.touch';
function touchSettings() {
  let kept = {};
  try { kept = JSON.parse(localStorage.getItem(TOUCH_KEY) || '{}') || {}; } catch { /* a damaged entry: the defaults */ }
  const speed = Number(kept.speed);
  return {
    relative: kept.relative === true,
    speed: speed >= 0.5 && speed <= 2.5 ? speed : 1,
    natural: kept.natural !== false,
  };
}
function applyTouchSettings() {
  const settings = touchSettings();
  $('pointer-relative').checked = settings.relative;
  $('pointer-speed').value = String(settings.speed);
  $('natural-scroll').checked = settings.natural;
  trackpad.setSettings(settings);
  view.setPointerStyle(settings.relative ? 'trackpad' : 'touch');
  view.speed = settings.speed;
}
for (const id of ['pointer-relative', 'pointer-speed', 'natural-scroll']) {
  $(id).addEventListener('change', () => {
    localStorage.setItem(TOUCH_KEY, JSON.stringify({
      relative: $('pointer-relative').checked,
      speed: Number($('pointer-speed').value),
      natural: $('natural-scroll').checked,
    }));
    applyTouchSettings();
  });
}
applyTouchSettings();
$('pad').addEventListener('pointerdown', () => $('pad-hint').classList.add('faded'), { once: true });

function padButton(id, b) {
  const el = $(id);
  el.addEventListener('pointerdown', (e) => { e.preventDefault(); capture(el, e.pointerId); send({ t: 'down', b }); });
  el.addEventListener('pointerup', () => send({ t: 'up', b }));
  el.addEventListener('pointercancel', () => send({ t: 'up', b }));
}
padButton('pad-left', 'left');
padButton('pad-right', 'right');
for (const b of document.querySelectorAll('[data-media]')) b.addEventListener('click', () => send({ t: 'media', k: b.dataset.media }));

const keyboard = new Keyboard({ bar: $('keyboard-bar'), input: $('type-input'), send });

// A hardware keyboard on the device types on the computer while the screen is shown.
document.addEventListener('keydown', (e) => {
  if (state.mode === 'trackpad' || e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement) return;
  if (!$('main-view').hidden && sheetOpen()) return;
  const name = keyName(e);
  if (!name) return;
  e.preventDefault();
  const mods = modsOf(e);
  if (name.length === 1 && !mods.some((m) => m !== 'shift')) send({ t: 'text', s: e.key });
  else send(mods.length ? { t: 'key', k: name, mods } : { t: 'key', k: name });
});

// ---------- sheets: applications, clipboard, more ----------

let openSheet = null;
function sheetOpen() { return openSheet !== null; }

function showSheet(id) {
  if (openSheet) $(openSheet).hidden = true;
  openSheet = id;
  $(id).hidden = false;
  $('sheet-backdrop').hidden = false;
}

function closeSheet() {
  if (openSheet) $(openSheet).hidden = true;
  openSheet = null;
  $('sheet-backdrop').hidden = true;
}

$('sheet-backdrop').addEventListener('click', closeSheet);
for (const b of document.querySelectorAll('[data-close]')) b.addEventListener('click', closeSheet);

$('apps-button').addEventListener('click', () => {
  showSheet('apps-sheet');
  const have = [...state.apps.entries()].filter(([, icon]) => icon).map(([id]) => id);
  send({ t: 'apps', px: 0, have });
});

function emptyNote(text) {
  const note = document.createElement('p');
  note.className = 'empty';
  note.textContent = text;
  return note;
}

function renderApps(list) {
  const grid = $('apps-grid');
  grid.replaceChildren();
  if (!Array.isArray(list) || list.length === 0) {
    grid.replaceChildren(emptyNote(t('No applications to show.')));
    return;
  }
  for (const app of list) {
    if (typeof app.icon === 'string' && app.icon) state.apps.set(app.id, app.icon);
    else if (!state.apps.has(app.id)) state.apps.set(app.id, '');
    const tile = document.createElement('button');
    tile.type = 'button';
    tile.className = 'app-tile' + (app.running ? ' running' : '');
    tile.title = app.name;
    const icon = state.apps.get(app.id);
    if (icon) {
      const img = document.createElement('img');
      img.alt = '';
      img.src = `data:image/png;base64,${icon}`;
      tile.append(img);
    } else {
      const none = document.createElement('span');
      none.className = 'no-icon';
      none.textContent = (app.name || '?').slice(0, 1).toUpperCase();
      tile.append(none);
    }
    const name = document.createElement('span');
    name.className = 'app-name';
    name.textContent = app.name;
    tile.append(name);
    tile.addEventListener('click', () => {
      send({ t: 'open', id: app.id });
      toast(t('Opening %@…', app.name), 2000);
      closeSheet();
    });
    if (app.running) {
      const quit = document.createElement('span');
      quit.className = 'app-quit';
      quit.textContent = '×';
      quit.setAttribute('role', 'button');
      quit.setAttribute('aria-label', t('Quit %@', app.name));
      quit.addEventListener('click', (e) => {
        e.stopPropagation();
        send({ t: 'quit', id: app.id });
        toast(t('Quitting %@…', app.name), 2000);
      });
      tile.append(quit);
    }
    grid.append(tile);
  }
}

$('clip-button').addEventListener('click', () => {
  $('clip-badge').hidden = true;
  showSheet('clip-sheet');
});

function applySettings() {
  const c = state.settings.clipboard;
  $('clip-off').hidden = c !== 'off';
  $('clip-from-part').hidden = !(c === 'both' || c === 'toTablet');
  $('clip-to-part').hidden = !(c === 'both' || c === 'toMac');
  $('sound-button').disabled = !state.settings.sound;
  $('sound-button').title = state.settings.sound ? t('Sound on this device') : t('Sound is switched off on the computer');
  paintSound();
}

function receiveClip(text) {
  if (typeof text !== 'string') return;
  $('clip-from').value = text;
  if (openSheet !== 'clip-sheet') $('clip-badge').hidden = false;
  // Straight onto this device's clipboard where the browser allows it (secure pages).
  if (navigator.clipboard && window.isSecureContext && document.hasFocus()) navigator.clipboard.writeText(text).catch(() => {});
}

$('clip-copy').addEventListener('click', async () => {
  const text = $('clip-from').value;
  if (!text) return;
  try {
    await navigator.clipboard.writeText(text);
    toast(t('Copied.'), 1500);
  } catch {
    $('clip-from').select();
    toast(t('Select the text and copy it by hand: this browser does not let the page copy here.'), 5000);
  }
});

$('clip-send').addEventListener('click', () => {
  const text = $('clip-to').value;
  if (!text) return;
  if (new TextEncoder().encode(text).length > 200_000) {
    toast(t('This text is too long to send: the computer takes at most 200 000 bytes.'), 5000);
    return;
  }
  send({ t: 'clip', s: text });
  toast(t('Sent to the computer’s clipboard.'), 2000);
});

$('menu-button').addEventListener('click', () => showSheet('menu-sheet'));
$('menu-clip').addEventListener('click', () => {
  $('clip-badge').hidden = true;
  showSheet('clip-sheet');
});

function renderDisplays() {
  const list = $('display-list');
  list.replaceChildren();
  if (!state.displays.length) {
    list.replaceChildren(emptyNote(t('No displays reported yet.')));
    return;
  }
  const current = state.view || (state.displays.find((d) => d.main) || state.displays[0]).id;
  for (const d of state.displays) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'display-choice';
    b.setAttribute('aria-pressed', String(d.id === current));
    const label = document.createElement('span');
    label.textContent = d.main ? t('%@ (main)', d.name) : d.name;
    const size = document.createElement('small');
    size.textContent = `${d.w} × ${d.h}`;
    b.append(label, size);
    b.addEventListener('click', () => {
      state.view = d.id;
      send({ t: 'view', d: d.id });
      renderDisplays();
      closeSheet();
      if (state.mode === 'trackpad') applyMode('screen');
    });
    list.append(b);
  }
}

$('unlink-button').addEventListener('click', () => {
  if (!confirm(t('Forget this computer? You will need the PIN or a link code to use it again.'))) return;
  connection.stop();
  forgetLink();
  state.link = null;
  closeSheet();
  showLink('');
});

// ---------- sound ----------

const sound = new Sound((figures) => {
  stats.played = figures.played;
  stats.dry = figures.dry;
});

function paintSound() {
  const on = state.sound && state.settings.sound;
  $('sound-button').setAttribute('aria-pressed', String(on));
  $('sound-button').classList.toggle('on', on);
}

// A touch while the connection is down is not lost in silence: it tries again at once.
document.addEventListener('pointerdown', () => {
  if (!state.connected && state.link) connection.retryNow();
}, { capture: true });

// After a reload the browser holds sound back until the user touches the page.
document.addEventListener('pointerdown', () => {
  if (state.sound && sound.context && sound.context.state === 'suspended') sound.context.resume().catch(() => {});
  if (state.sound) rtc.playSound(true);
}, { capture: true });

$('sound-button').addEventListener('click', async () => {
  state.sound = !state.sound;
  localStorage.setItem(SOUND_KEY, state.sound ? 'on' : 'off');
  paintSound();
  rtc.playSound(state.sound);
  // The computer starts its capture while the page readies its player: asking first
  // saves the player's set-up time.
  send({ t: 'sound', on: state.sound });
  if (!state.sound) {
    sound.stop();
    return;
  }
  try {
    await sound.start();
  } catch (err) {
    state.sound = false;
    paintSound();
    send({ t: 'sound', on: false });
    toast(t('This browser cannot play the computer’s sound here (%@).', err.message), 6000);
  }
});

// ---------- wiring ----------

for (const b of document.querySelectorAll('.modes button')) b.addEventListener('click', () => applyMode(b.dataset.mode));
$('keyboard-button').addEventListener('click', () => {
  if (keyboard.shown) keyboard.hide();
  else keyboard.show(true);
  $('keyboard-button').classList.toggle('on', keyboard.shown);
});
$('latency-chip').addEventListener('click', measureLatency);
$('extend-menu').addEventListener('click', () => showBar(!document.body.classList.contains('bar-shown')));

// The bar over a full-screen picture goes again by itself after a few seconds.
let barTimer = 0;
function showBar(on) {
  clearTimeout(barTimer);
  document.body.classList.toggle('bar-shown', on);
  if (on) barTimer = setTimeout(() => document.body.classList.remove('bar-shown'), 4000);
}
document.querySelector('.top-bar').addEventListener('pointerdown', () => {
  if (document.body.classList.contains('bar-shown')) showBar(true);
});

// Full screen: the picture takes the whole display, sideways where the browser lets the
// page turn it; without the Fullscreen API the bar still goes and the picture grows to
// all the page has.
async function enterFullScreen() {
  document.body.classList.add('full');
  $('full-button').setAttribute('aria-pressed', 'true');
  $('extend-menu').hidden = false;
  showBar(false);
  const root = document.documentElement;
  if (root.requestFullscreen && !document.fullscreenElement) {
    try {
      await root.requestFullscreen({ navigationUI: 'hide' });
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape').catch(() => {});
    } catch { /* refused: the page's own full-screen layout stays */ }
  }
}

function leaveFullScreen() {
  if (!document.body.classList.contains('full')) return;
  document.body.classList.remove('full');
  showBar(false);
  $('full-button').setAttribute('aria-pressed', 'false');
  $('extend-menu').hidden = state.mode !== 'extend';
  if (screen.orientation && screen.orientation.unlock) {
    try { screen.orientation.unlock(); } catch { /* not locked */ }
  }
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
}

$('full-button').addEventListener('click', () => {
  if (document.body.classList.contains('full')) leaveFullScreen();
  else enterFullScreen();
});
// The browser's own way out (Back, Esc) leaves the page's full-screen layout too.
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement) leaveFullScreen();
});
$('link-by-pin').addEventListener('click', () => setLinkBy('pin'));
$('link-by-code').addEventListener('click', () => setLinkBy('code'));
$('link-form').addEventListener('submit', submitLink);
$('reconnect-button').addEventListener('click', () => {
  if (state.link) startConnection();
  else showLink('');
});

document.addEventListener('visibilitychange', () => {
  send({ t: 'idle', on: document.hidden });
  if (!document.hidden && state.mode !== 'trackpad') holdWakeLock();
});

// An extra screen follows the device's shape (turning it, resizing the window).
let resizeTimer = 0;
addEventListener('resize', () => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => { if (state.mode === 'extend') send({ t: 'mode', ...modeFields() }); }, 600);
});

// A link code from the QR code Halvek shows ("…/#code=ABCD-EFGH"). It comes in the
// fragment, so it never reaches a server log, and leaves the address bar at once, so a
// reload or a shared address does not carry it.
function codeFromAddress() {
  const fields = new URLSearchParams(location.hash.slice(1));
  if (!fields.has('code')) return null;
  history.replaceState(null, '', location.pathname + location.search);
  const code = fields.get('code').trim();
  return code.replace(/[^0-9a-z]/gi, '').length === 8 ? code : null;
}

async function boot() {
  const code = codeFromAddress();
  state.link = await storedLink();
  try {
    const about = await hello();
    state.computer = about.name;
    $('pin-off-note').hidden = about.pinPairing !== false;
    if (about.pinPairing === false) setLinkBy('code');
  } catch { /* shown once linking or connecting fails */ }
  if (state.link) startConnection();
  else showLink('');
  if (code) {
    // Linked already: the code waits in its field in case this device is forgotten.
    setLinkBy('code');
    $('code-input').value = code;
    if (!state.link) submitLink(new Event('submit'));
  }
}

boot();
