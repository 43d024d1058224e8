// SPDX-License-Identifier: GPL-3.0-or-later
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
import { KeepAwake } from './awake.js';
import { t, fromComputer, pickLanguage, useLanguage, translatePage } from './i18n.js';

useLanguage(pickLanguage());
translatePage();

const $ = (id) => document.getElementById(id);
const MODE_KEY = 'halvek.mode';
const SOUND_KEY = 'halvek.sound';
const CURTAIN_KEY = 'halvek.curtain';
// The picture's quality, the extra screen's size and the statistics, kept on this device.
const PICTURE_KEY = 'halvek.picture';
function pictureSettings() {
  let kept = {};
  try { kept = JSON.parse(localStorage.getItem(PICTURE_KEY) || '{}') || {}; } catch { /* a damaged entry: the defaults */ }
  return {
    quality: ['auto', 'high', 'medium', 'low'].includes(kept.quality) ? kept.quality : 'auto',
    space: kept.space === 'space' ? 'space' : 'text',
    stats: kept.stats === true,
  };
}

// What tests and the curious can read: pictures decoded, their size, the codec in use.
// rtc: the peer connection's state; fallback: why pictures come over the WebSocket instead.
// channel: why the encrypted channel last failed.
// awake: what keeps the screen on ('wakelock', 'video' or '').
const stats = { video: 0, jpeg: 0, decoded: 0, width: 0, height: 0, codec: '', sound: 0, played: 0, dry: 0, rtc: '', fallback: '', channel: '', awake: '' };
// The read-out's figures (see paintLatency).
const figures = { page: [], fps: undefined, kbps: undefined, bytes: 0, frames: 0, at: 0, jpegBytes: 0, jpegArrived: 0 };
window.halvekStats = stats;

const state = {
  link: null, // read from storage by boot()
  mode: ['trackpad', 'screen', 'extend'].includes(localStorage.getItem(MODE_KEY)) ? localStorage.getItem(MODE_KEY) : 'trackpad',
  sound: localStorage.getItem(SOUND_KEY) === 'on',
  // Asked for the curtain; kept, so that a reconnection puts it back up.
  curtain: localStorage.getItem(CURTAIN_KEY) === 'on',
  // H.264 over WebRTC (plain http too), else JPEG pictures over the WebSocket.
  codec: RtcLink.available() ? 'h264' : 'jpeg',
  settings: { clipboard: 'both', sound: true, curtain: false },
  status: { ax: true, screen: true },
  displays: [],
  view: 0,
  computer: '',
  connected: false,
  everConnected: false,
  desktopDown: false, // the computer said its desktop cannot be controlled now
  apps: new Map(), // id -> icon, kept across listings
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
  const { quality, space } = pictureSettings();
  if (state.mode === 'extend') {
    return { mode: 'extend', w: Math.round(innerWidth), h: Math.round(innerHeight), dpr, codec: state.codec, fps, quality, space };
  }
  // The desktop is wide: ask for the longer side so turning the device keeps it sharp.
  const long = Math.max(screen.width, screen.height);
  const short = Math.min(screen.width, screen.height);
  return { mode: state.mode, w: Math.round(long), h: Math.round(short), dpr, codec: state.codec, fps, quality, space };
}

function applyPictureSettings() {
  const settings = pictureSettings();
  $('quality-choice').value = settings.quality;
  $('space-choice').value = settings.space;
  $('stats-switch').checked = settings.stats;
  $('stats-panel').hidden = !settings.stats;
}
for (const id of ['quality-choice', 'space-choice', 'stats-switch']) {
  $(id).addEventListener('change', () => {
    localStorage.setItem(PICTURE_KEY, JSON.stringify({
      quality: $('quality-choice').value, space: $('space-choice').value, stats: $('stats-switch').checked,
    }));
    applyPictureSettings();
    if (id !== 'stats-switch' && state.connected) send({ t: 'mode', ...modeFields() });
  });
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
    state.seenDelay = undefined;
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
  // Refused in words the computer did not sign: the link is kept and tried again.
  if (name === 'unconfirmed') {
    banner(t('%@ The computer did not confirm this, so this device stays linked and tries again.', detail.reason ? fromComputer(detail.reason) : t('The computer ended the connection.')));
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
      if (state.curtain) send({ t: 'curtain', on: true });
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
      state.settings = { clipboard: m.clipboard, sound: m.sound, curtain: m.curtain === true };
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
      if (m.raise && (m.k === 'text' || m.k === 'secure') && state.mode === 'screen') raiseKeyboard();
      break;
    case 'probed':
      probed(m);
      break;
    case 'fitted':
      // No extra screen here: say so where it stays, and show the computer's screen instead.
      if (state.mode === 'extend' && m.on !== false && !m.exact) noExtraScreen();
      break;
    case 'error':
      // Stays until the computer reports again.
      if (m.code === 'desktop') {
        state.desktopDown = true;
        banner(fromComputer(m.msg));
        break;
      }
      if (m.code === 'virtual' && state.mode === 'extend') {
        noExtraScreen(m.msg);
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
    case 'allapps':
      renderApps(m.list, $('all-apps-grid'));
      filterApps();
      break;
    case 'appicon':
      iconArrived(m.id, m.icon);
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
  $('curtain-part').hidden = !viewing;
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

const awake = new KeepAwake($('awake-video'));
async function holdWakeLock() {
  stats.awake = await awake.hold();
}

function releaseWakeLock() {
  awake.release();
  stats.awake = '';
}

function noExtraScreen(why) {
  $('extend-note-text').textContent = why
    ? `${fromComputer(why)} ${t('The computer’s own screen is shown instead.')}`
    : t('This computer cannot make an extra screen: it has no free display output. Its own screen is shown instead.');
  $('extend-note').hidden = false;
  applyMode('screen');
}
$('extend-note-close').addEventListener('click', () => { $('extend-note').hidden = true; });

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
    probeShown($('screen-canvas'), stats.width, performance.now());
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
  onPicture: (w, h, meta, now) => {
    stats.decoded += 1;
    // The page's share of a picture's age: from the last packet's arrival to the screen.
    if (meta && meta.receiveTime > 0 && meta.expectedDisplayTime > 0) notePageShare(meta.expectedDisplayTime - meta.receiveTime);
    // Shown when expected, or no earlier than now where the expectation is already past.
    probeShown($('screen-video'), w, Math.max((meta && meta.expectedDisplayTime) || 0, now || performance.now()));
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

// Latency: the computer paints a square in its screen's top-left corner, white and black
// in turns, and notes when capture saw it and when the encoder sent it. This page notes
// when it shows the first picture with the square's new colour: that time from the ask,
// less the ask's way to the computer, is the whole delay of a change. The way there is
// half of what the answer took beyond the computer's own share (the same path both ways).
const PROBE_ROUNDS = 9;

function measureLatency() {
  if (state.probing) return;
  state.probing = { rounds: 0, out: [], shown: [], ways: [], want: null, timed: false, answered: false };
  $('latency-chip').textContent = t('Measuring…');
  probeNext();
}

function probeNext() {
  const p = state.probing;
  if (!p) return;
  clearTimeout(p.timer);
  if (p.rounds >= PROBE_ROUNDS) {
    send({ t: 'probe', hide: true });
    state.probing = null;
    if (p.out.length) state.latency = median(p.out);
    // Half the timed rounds seen at least, or the figure is the sum of the parts.
    const way = p.ways.length ? median(p.ways) : state.rtt / 2;
    state.seenDelay = p.shown.length >= (PROBE_ROUNDS - 1) / 2 && state.rtt !== null ? Math.max(0, median(p.shown) - way) : undefined;
    stats.probeRounds = p.shown.map(Math.round);
    paintLatency();
    return;
  }
  p.rounds += 1;
  const white = p.rounds % 2 === 1;
  // The first round puts the square up over whatever was there: only a flip from the
  // colour seen last round is timed.
  p.timed = p.rounds > 1 && !p.want;
  p.want = white ? 'white' : 'black';
  p.answered = false;
  p.sentAt = performance.now();
  send({ t: 'probe', white });
  p.timer = setTimeout(() => probeNext(), 1500);
}

function probed(m) {
  const p = state.probing;
  if (!p) return;
  p.out.push(m.out);
  const way = (performance.now() - p.sentAt - m.out) / 2;
  if (way >= 0) p.ways.push(way);
  p.answered = true;
  clearTimeout(p.timer);
  // The picture with the flip may still be on its way.
  p.timer = setTimeout(() => probeNext(), p.want ? 1000 : 250);
}

// A picture shown (its source, its width in pixels, when it shows): does it have the
// probe's square in the colour asked for?
let probeContext = null;
function probeShown(source, width, shownAt) {
  const p = state.probing;
  if (!p || !p.want || !width) return;
  if (!probeContext) {
    const canvas = document.createElement('canvas');
    canvas.width = 1;
    canvas.height = 1;
    probeContext = canvas.getContext('2d', { willReadFrequently: true });
  }
  // A few pixels well inside the square, whatever the screen's size.
  const side = Math.max(2, Math.round(width * 0.004));
  probeContext.drawImage(source, side, side, side, side, 0, 0, 1, 1);
  const [r, g, b] = probeContext.getImageData(0, 0, 1, 1).data;
  const colour = r > 200 && g > 200 && b > 200 ? 'white' : r < 50 && g < 50 && b < 50 ? 'black' : '';
  if (colour !== p.want) return;
  if (p.timed) p.shown.push(shownAt - p.sentAt);
  p.want = null;
  if (p.answered) {
    clearTimeout(p.timer);
    p.timer = setTimeout(() => probeNext(), 250);
  }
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
  Object.assign(figures, {
    page: [], fps: undefined, kbps: undefined, bytes: 0, frames: 0, at: 0, jpegArrived: 0,
    video: null, decodeMs: undefined, bufferMs: undefined, processingMs: undefined,
  });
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
  let inbound = null;
  if (stats.rtc === 'connected') {
    inbound = await rtc.inbound('video').catch(() => null);
    if (!inbound) return;
    bytes = inbound.bytesReceived || 0;
    frames = inbound.framesDecoded || 0;
  }
  noteVideoFigures(inbound);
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
  if (!$('stats-panel').hidden) paintStats(inbound, stats.rtc === 'connected' ? await rtc.path().catch(() => '') : 'websocket');
}
setInterval(() => { sampleFigures(); }, 1000);

// The decoder's and the jitter buffer's share, from the peer connection's running totals
// (seconds summed over pictures): their means since the last sample.
function noteVideoFigures(inbound) {
  const last = figures.video;
  figures.video = inbound;
  if (!inbound) {
    figures.decodeMs = undefined;
    figures.bufferMs = undefined;
    figures.processingMs = undefined;
    return;
  }
  // Without a new picture since the last sample (a still screen) the last figures stand.
  const decoded = last ? (inbound.framesDecoded || 0) - (last.framesDecoded || 0) : 0;
  if (decoded <= 0) return;
  const mean = (key, count) => ((((inbound[key] || 0) - (last[key] || 0)) * 1000) / count);
  figures.decodeMs = mean('totalDecodeTime', decoded);
  if (inbound.totalProcessingDelay !== undefined) figures.processingMs = mean('totalProcessingDelay', decoded);
  const emitted = (inbound.jitterBufferEmittedCount || 0) - (last.jitterBufferEmittedCount || 0);
  if (emitted > 0) figures.bufferMs = mean('jitterBufferDelay', emitted);
}

const PATHS = { lan: t('Local network'), internet: t('Internet'), relay: t('Relay server'), websocket: t('WebSocket (still pictures)') };
function paintStats(inbound, path) {
  const rows = [
    [t('Picture'), stats.width ? `${stats.width} × ${stats.height}` : '—'],
    [t('Frame rate'), figures.fps !== undefined ? t('%d fps', Math.round(figures.fps)) : '—'],
    [t('Bit rate'), figures.kbps !== undefined ? t('%@ Mbit/s', (figures.kbps / 1000).toFixed(1)) : '—'],
    [t('Decoding'), figures.decodeMs !== undefined ? t('%@ ms', figures.decodeMs.toFixed(1)) : '—'],
    [t('Dropped'), inbound ? String(inbound.framesDropped || 0) : '—'],
    [t('Lost packets'), inbound ? String(inbound.packetsLost || 0) : '—'],
    [t('Path'), PATHS[path] || '—'],
  ];
  const panel = $('stats-panel');
  panel.replaceChildren(...rows.flatMap(([name, value]) => {
    const dt = document.createElement('dt');
    dt.textContent = name;
    const dd = document.createElement('dd');
    dd.textContent = value;
    return [dt, dd];
  }));
  stats.shown = Object.fromEntries(rows);
}

// A change's way to this screen: as this page saw the probe's flips, or else the sum of
// its parts: the computer's share from the change to the encoded picture, the capture's
// wait included (the probe); half the network's round trip; and this page's share from
// the picture's arrival to the screen, as the pictures' own times say (last packet to the
// expected display), or the peer connection's processing time (first packet to decoded
// picture: jitter buffer and decoder) where that is longer.
function delayFigure() {
  if (state.latency === undefined || state.rtt === null) return undefined;
  const drawn = figures.page.length ? median(figures.page) : 0;
  const received = Math.max(drawn, figures.processingMs || 0);
  stats.delay = { out: state.latency, network: state.rtt / 2, drawn, processing: figures.processingMs, received, seen: state.seenDelay };
  return state.seenDelay ?? state.latency + state.rtt / 2 + received;
}

function paintLatency() {
  if (state.probing) return;
  const parts = [];
  const delay = delayFigure();
  if (delay !== undefined) parts.push(t('Delay %d ms', Math.round(delay)));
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
applyPictureSettings();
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

const heldIcons = () => [...state.apps.entries()].filter(([, icon]) => icon).map(([id]) => id);
$('apps-button').addEventListener('click', () => {
  showSheet('apps-sheet');
  send({ t: 'apps', px: 0, have: heldIcons() });
  if (appsTab === 'all') send({ t: 'allapps', px: 64, have: heldIcons() });
});

// The launcher shows the open applications, or every installed one with a search.
let appsTab = 'open';
function showAppsTab(tab) {
  appsTab = tab;
  $('apps-open-tab').setAttribute('aria-selected', String(tab === 'open'));
  $('apps-all-tab').setAttribute('aria-selected', String(tab === 'all'));
  $('apps-grid').hidden = tab !== 'open';
  $('all-apps-grid').hidden = tab !== 'all';
  $('apps-search').hidden = tab !== 'all';
  if (tab === 'all') send({ t: 'allapps', px: 64, have: heldIcons() });
}
$('apps-open-tab').addEventListener('click', () => showAppsTab('open'));
$('apps-all-tab').addEventListener('click', () => showAppsTab('all'));
$('apps-search').addEventListener('input', filterApps);

function filterApps() {
  const wanted = $('apps-search').value.trim().toLocaleLowerCase();
  let shown = 0;
  for (const tile of $('all-apps-grid').querySelectorAll('.app-tile')) {
    tile.hidden = wanted !== '' && !tile.title.toLocaleLowerCase().includes(wanted);
    if (!tile.hidden) shown += 1;
  }
  const none = $('all-apps-grid').querySelector('.no-match');
  if (none) none.remove();
  if (!shown && $('all-apps-grid').querySelector('.app-tile')) {
    const note = emptyNote(t('No application matches.'));
    note.classList.add('no-match');
    $('all-apps-grid').append(note);
  }
}

// An icon that came after its list: into the tiles that wait for it.
function iconArrived(id, icon) {
  if (!state.apps.has(id) || !icon) return;
  state.apps.set(id, icon);
  for (const tile of document.querySelectorAll('.app-tile')) {
    if (tile.dataset.id !== id) continue;
    const none = tile.querySelector('.no-icon');
    if (none) none.replaceWith(iconImage(icon));
  }
}

function iconImage(icon) {
  const img = document.createElement('img');
  img.alt = '';
  img.src = `data:image/png;base64,${icon}`;
  return img;
}

function emptyNote(text) {
  const note = document.createElement('p');
  note.className = 'empty';
  note.textContent = text;
  return note;
}

function renderApps(list, grid = $('apps-grid')) {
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
    tile.dataset.id = app.id;
    const icon = state.apps.get(app.id);
    if (icon) {
      tile.append(iconImage(icon));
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

// Copied text waiting to be seen: a dot on the clipboard button, and on More (whose sheet
// leads to the clipboard) where the bar has no room for the clipboard button.
function clipBadges(on) {
  for (const id of ['clip-badge', 'menu-badge', 'menu-clip-badge']) $(id).hidden = !on;
}

function showClipboard() {
  clipBadges(false);
  showSheet('clip-sheet');
}

$('clip-button').addEventListener('click', showClipboard);

function applySettings() {
  const c = state.settings.clipboard;
  $('clip-off').hidden = c !== 'off';
  $('clip-from-part').hidden = !(c === 'both' || c === 'toTablet');
  $('clip-to-part').hidden = !(c === 'both' || c === 'toMac');
  paintCurtain();
  $('sound-button').disabled = !state.settings.sound;
  $('sound-button').title = state.settings.sound ? t('Sound on this device') : t('Sound is switched off on the computer');
  paintSound();
}

function receiveClip(text) {
  if (typeof text !== 'string') return;
  $('clip-from').value = text;
  if (openSheet !== 'clip-sheet') clipBadges(true);
  // Straight onto this device's clipboard where the browser allows it (secure pages).
  if (navigator.clipboard && window.isSecureContext && document.hasFocus()) navigator.clipboard.writeText(text).catch(() => {});
}

// Plain http has no clipboard API, but the classic copy of a selection works within the tap.
function copyBySelection(field) {
  field.focus({ preventScroll: true });
  field.select();
  field.setSelectionRange(0, field.value.length);
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch { /* refused: said below */ }
  return copied;
}

$('clip-copy').addEventListener('click', async () => {
  const field = $('clip-from');
  const text = field.value;
  if (!text) return;
  if (navigator.clipboard && window.isSecureContext) {
    try {
      await navigator.clipboard.writeText(text);
      toast(t('Copied.'), 1500);
      return;
    } catch { /* the selection below, though the tap may have been used up by now */ }
  }
  if (copyBySelection(field)) {
    field.blur();
    toast(t('Copied.'), 1500);
    return;
  }
  toast(t('Select the text and copy it by hand: this browser does not let the page copy here.'), 5000);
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

// The curtain: this computer's displays go black while this device shows the screen;
// switched on in Halvek, it is up for every device and the switch here says so.
function paintCurtain() {
  const always = state.settings.curtain === true;
  $('curtain-switch').checked = always || state.curtain;
  $('curtain-switch').disabled = always;
  $('curtain-line').textContent = always
    ? t('Switched on in Halvek on the computer: its displays are black while a device shows the screen.')
    : t('Its displays go black for people nearby while this device shows the screen.');
}
$('curtain-switch').addEventListener('change', () => {
  state.curtain = $('curtain-switch').checked;
  localStorage.setItem(CURTAIN_KEY, state.curtain ? 'on' : 'off');
  send({ t: 'curtain', on: state.curtain });
});
$('menu-clip').addEventListener('click', showClipboard);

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

for (const b of document.querySelectorAll('.modes button')) {
  b.addEventListener('click', () => {
    $('extend-note').hidden = true;
    applyMode(b.dataset.mode);
  });
}
$('keyboard-button').addEventListener('click', () => {
  if (keyboard.shown) keyboard.hide();
  else keyboard.show(true);
  paintKeyboardButton();
});

function paintKeyboardButton() {
  $('keyboard-button').classList.toggle('on', keyboard.shown);
  $('keyboard-button').classList.remove('asks');
}

// A text field took the computer's focus. The bar comes by itself only where it and the
// device's own keyboard (about 40 % of a phone held sideways) leave a picture to type
// into, never over a full-screen picture; elsewhere the keyboard button says that
// typing is wanted, and one tap brings the bar.
const KEYBOARD_ROOM = 600; // the page's height in CSS pixels
function raiseKeyboard() {
  if (keyboard.shown) return;
  const room = innerHeight >= KEYBOARD_ROOM;
  if (!document.body.classList.contains('full') && room) {
    keyboard.show(true);
    paintKeyboardButton();
    return;
  }
  $('keyboard-button').classList.add('asks');
  if (document.body.classList.contains('full')) showBar(true);
}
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
  // Long enough for a turn's burst of resizes to end, short enough that a turned device
  // soon gets a screen of its new shape.
  resizeTimer = setTimeout(() => { if (state.mode === 'extend') send({ t: 'mode', ...modeFields() }); }, 150);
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
