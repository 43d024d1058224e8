#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Glass-to-glass delay: from the X server having drawn a picture to the page having it
// decoded. g2g_counter paints a binary counter at 60 Hz on an Xvfb screen and logs when
// each value was drawn; the reference server and hostbridge stream the screen to headless
// Chromium, which reads the counter from every decoded picture (MediaStreamTrackProcessor
// and VideoFrame.copyTo of the counter's rectangle; for the pictures drawn on the canvas,
// from the image handed to drawImage) and notes the time. Joined by the counter value,
// the two give each picture's delay. One run measures, one after the other:
//   webrtc     plain http (halvek.test): H.264 over the peer connection into <video>
//   jpeg       plain http, a page without WebRTC: JPEG pictures over the WebSocket
// and prints median and 90th percentile delay, pictures shown per second, and the CPU of
// the server and of hostbridge (% of one core) side by side.
//
// Usage (from the checkout, after building hostbridge and g2g_counter):
//   node bench/glass_to_glass.js [--seconds 10] [--build build] [--size 1920x1080] [--only webrtc,jpeg]
// (The page once decoded H.264 with WebCodecs on secure pages too; measured here against
// WebRTC, it was several times slower and went.)

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const childProcess = require('node:child_process');

const ROOT = path.resolve(__dirname, '..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const SECONDS = Number(args.seconds || 10);
const BUILD = path.resolve(args.build || path.join(ROOT, 'build'));
const [WIDTH, HEIGHT] = (args.size || '1920x1080').split('x').map(Number);
const ONLY = (args.only || 'webrtc,jpeg').split(',');
const PIN = '864200';
const BITS = 12;
const CELL = 48;
const TICK = 100; // clock ticks per second in /proc

const { chromium } = require(require.resolve('playwright-core', { paths: [path.join(ROOT, 'server')] }));

const children = [];
function spawn(command, argv, options = {}) {
  const child = childProcess.spawn(command, argv, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  children.push(child);
  return child;
}
function stopAll() {
  for (const c of children.reverse()) if (c.exitCode === null && c.signalCode === null) c.kill('SIGKILL');
}
process.on('exit', stopAll);
process.on('SIGINT', () => process.exit(130));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function lines(stream, onLine) {
  let pending = '';
  stream.setEncoding('utf8').on('data', (chunk) => {
    pending += chunk;
    const parts = pending.split('\n');
    pending = parts.pop();
    for (const l of parts) onLine(l);
  });
}

function cpuTicks(pid) {
  try {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return 0;
  }
}

function hostbridgePid(serverPid) {
  try {
    const children = fs.readFileSync(`/proc/${serverPid}/task/${serverPid}/children`, 'utf8').trim().split(/\s+/).map(Number);
    return children.find((pid) => fs.readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'hostbridge') || 0;
  } catch {
    return 0;
  }
}

function quantile(sorted, q) {
  if (!sorted.length) return NaN;
  const at = (sorted.length - 1) * q;
  const lo = Math.floor(at);
  const hi = Math.ceil(at);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - lo);
}

// In the page: reads the counter from a VideoFrame (or anything VideoFrame takes).
const READER = `
window.g2g = { seen: [], shown: 0 };
window.g2gRead = async (source, at) => {
  let frame = source;
  let own = false;
  try {
    // The page closes its frames once drawn: read a copy of its own.
    frame = source instanceof VideoFrame ? source.clone() : new VideoFrame(source, { timestamp: 0 });
    own = true;
    const scale = frame.displayWidth / ${WIDTH};
    const rect = { x: 0, y: 0, width: Math.min(frame.codedWidth, Math.ceil(${BITS * CELL} * scale) & ~1), height: Math.min(frame.codedHeight, Math.ceil(${2 * CELL} * scale) & ~1) };
    const layout = { rect };
    const size = frame.allocationSize(layout);
    const buffer = new Uint8Array(size);
    const planes = await frame.copyTo(buffer, layout);
    const fmt = frame.format || '';
    const luma = (x, y) => {
      if (fmt.startsWith('I4') || fmt.startsWith('NV12')) return buffer[planes[0].offset + y * planes[0].stride + x];
      return buffer[planes[0].offset + y * planes[0].stride + x * 4 + 1];
    };
    let value = 0;
    for (let b = 0; b < ${BITS}; b++) {
      const x = Math.floor((b + 0.5) * ${CELL} * scale);
      const top = luma(x, Math.floor(0.5 * ${CELL} * scale)) > 128;
      const bottom = luma(x, Math.floor(1.5 * ${CELL} * scale)) > 128;
      if (top === bottom) return; // torn or unreadable
      value = (value << 1) | (top ? 1 : 0);
    }
    window.g2g.seen.push([value, at]);
  } catch (err) {
    window.g2g.error = String(err);
  } finally {
    if (own) frame.close();
  }
};
// Pictures drawn on the page's canvas (JPEG): read what is handed to drawImage.
const draw = CanvasRenderingContext2D.prototype.drawImage;
CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
  if (this.canvas && this.canvas.id === 'screen-canvas' && window.g2g.on) {
    const at = performance.timeOrigin + performance.now();
    window.g2g.shown += 1;
    window.g2gRead(image, at);
  }
  return draw.call(this, image, ...rest);
};
`;

async function main() {
  for (const file of [path.join(BUILD, 'bridge', 'hostbridge'), path.join(BUILD, 'bench', 'g2g_counter')]) {
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: build hostbridge and g2g_counter first`);
  }
  // Xvfb on a display number it picks.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${WIDTH}x${HEIGHT}x24`, '-nolisten', 'tcp', '-noreset'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  const display = await new Promise((resolve) => {
    let text = '';
    xvfb.stdio[3].on('data', (c) => {
      text += c;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
  });
  await sleep(300);
  const drawn = new Map(); // counter value -> [times]
  const counter = spawn(path.join(BUILD, 'bench', 'g2g_counter'), ['60'], { env: { ...process.env, DISPLAY: display } });
  lines(counter.stdout, (l) => {
    const [value, at] = l.split(' ').map(Number);
    // A value comes back every 68 s: keep only the latest drawing of it.
    drawn.set(value, at);
  });
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-g2g-'));
  const server = spawn(process.execPath, [path.join(ROOT, 'server', 'mac', 'server.js')], {
    cwd: path.join(ROOT, 'server'),
    env: {
      ...process.env, PORT: '0', OSTRANE_CONTROL: 'b'.repeat(64), OSTRANE_DATA: data, OSTRANE_PIN: PIN,
      OSTRANE_HELPER: path.join(BUILD, 'bridge', 'hostbridge'), DISPLAY: display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
    },
  });
  const port = await new Promise((resolve) => {
    lines(server.stdout, (l) => {
      const m = /Halvek is running at http:\/\/127\.0\.0\.1:(\d+)/.exec(l);
      if (m) resolve(Number(m[1]));
    });
  });
  const browser = await chromium.launch({
    executablePath: process.env.HALVEK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--host-resolver-rules=MAP halvek.test 127.0.0.1', '--autoplay-policy=no-user-gesture-required'],
  });

  const results = {};
  for (const kind of ONLY) {
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT + 60 }, screen: { width: WIDTH, height: HEIGHT } });
    const page = await context.newPage();
    await page.addInitScript(READER);
    if (kind !== 'webrtc') await page.addInitScript(() => { delete window.RTCPeerConnection; });
    await page.goto(`http://halvek.test:${port}/`);
    await page.fill('#pin-input', PIN);
    await page.click('#link-button');
    await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
    await page.click('[data-mode="screen"]');
    await page.waitForFunction(() => window.halvekStats.decoded > 30, null, { timeout: 30000 });
    if (kind === 'webrtc') {
      // Every decoded picture of the received track, and the pictures the element presents.
      await page.evaluate(() => {
        const video = document.getElementById('screen-video');
        const track = video.srcObject.getVideoTracks()[0].clone();
        const reader = new MediaStreamTrackProcessor({ track }).readable.getReader();
        (async () => {
          for (;;) {
            const { value: frame, done } = await reader.read();
            if (done) return;
            const at = performance.timeOrigin + performance.now();
            if (window.g2g.on) await window.g2gRead(frame, at);
            frame.close();
          }
        })();
        const step = () => {
          if (window.g2g.on) window.g2g.shown += 1;
          video.requestVideoFrameCallback(step);
        };
        video.requestVideoFrameCallback(step);
      });
    }
    await sleep(1000);
    const serverPid = server.pid;
    const bridgePid = hostbridgePid(serverPid);
    const before = { server: cpuTicks(serverPid), bridge: cpuTicks(bridgePid), at: Date.now() };
    await page.evaluate(() => { window.g2g.on = true; });
    await sleep(SECONDS * 1000);
    await page.evaluate(() => { window.g2g.on = false; });
    const after = { server: cpuTicks(serverPid), bridge: cpuTicks(bridgePid), at: Date.now() };
    const seconds = (after.at - before.at) / 1000;
    const g = await page.evaluate(() => ({ seen: window.g2g.seen, shown: window.g2g.shown, error: window.g2g.error, stats: window.halvekStats }));
    const firsts = new Map();
    for (const [value, at] of g.seen) if (!firsts.has(value)) firsts.set(value, at);
    const delays = [];
    for (const [value, at] of firsts) {
      const x = drawn.get(value);
      if (x !== undefined && at >= x && at - x < 5000) delays.push(at - x);
    }
    delays.sort((a, b) => a - b);
    results[kind] = {
      median: quantile(delays, 0.5),
      p90: quantile(delays, 0.9),
      read: delays.length,
      shownPerSecond: g.shown / seconds,
      serverCpu: ((after.server - before.server) / TICK / seconds) * 100,
      bridgeCpu: ((after.bridge - before.bridge) / TICK / seconds) * 100,
      stream: `${g.stats.width}x${g.stats.height} ${g.stats.codec}`,
      error: g.error || '',
    };
    await context.close();
    await sleep(1500); // the stream settles without this viewer
  }
  await browser.close();

  const kinds = Object.keys(results);
  const row = (label, f) => `${label.padEnd(30)}${kinds.map((k) => String(f(results[k])).padStart(18)).join('')}`;
  const ms = (v) => (Number.isFinite(v) ? `${v.toFixed(1)} ms` : '-');
  console.log(`Glass-to-glass at ${WIDTH}x${HEIGHT}, 60 pictures/s asked, ${SECONDS} s each; load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}, ${os.cpus().length} cores`);
  console.log(row('', (r) => kinds.find((k) => results[k] === r)));
  console.log(row('delay median', (r) => ms(r.median)));
  console.log(row('delay p90', (r) => ms(r.p90)));
  console.log(row('pictures read', (r) => r.read));
  console.log(row('pictures shown per second', (r) => r.shownPerSecond.toFixed(1)));
  console.log(row('server CPU (% of a core)', (r) => r.serverCpu.toFixed(1)));
  console.log(row('hostbridge CPU (% of a core)', (r) => r.bridgeCpu.toFixed(1)));
  console.log(row('stream', (r) => r.stream));
  for (const k of kinds) if (results[k].error) console.log(`${k}: reading failed once: ${results[k].error}`);
  fs.rmSync(data, { recursive: true, force: true });
}

main().then(() => {
  stopAll();
  process.exit(0);
}, (err) => {
  console.error(err.stack || String(err));
  stopAll();
  process.exit(1);
});
