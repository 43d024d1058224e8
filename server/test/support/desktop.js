// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Real desktop pieces for the end-to-end tests: an Xvfb server on a free display
// number, programs run against it, and headless Chromium (a fresh --user-data-dir
// each) driven by playwright-core.
// Everything started here is stopped by the test's after hook, also when it fails.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const childProcess = require('node:child_process');
const { once } = require('node:events');
const { SERVER_DIR } = require('./helpers');

const BUILD_DIR = process.env.HALVEK_BUILD_DIR || path.resolve(SERVER_DIR, '..', 'build');
const CHROMIUM = process.env.HALVEK_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

function executable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

function onPath(name) {
  return (process.env.PATH || '').split(':').some((dir) => dir && executable(path.join(dir, name)));
}

// Why the end-to-end tests cannot run here, or null when they can.
function missingForDesktop() {
  const hostbridge = process.env.HALVEK_HOSTBRIDGE || path.join(BUILD_DIR, 'bridge', 'hostbridge');
  if (!executable(hostbridge)) return `hostbridge is not built (${hostbridge}); run scripts/build`;
  if (!executable(witnessPath())) return `the x_witness test tool is not built (${witnessPath()}); run scripts/build`;
  if (!executable(CHROMIUM)) return `Chromium is missing (${CHROMIUM}); run scripts/install-deps`;
  for (const tool of ['Xvfb', 'xdotool', 'xclip', 'xdpyinfo']) if (!onPath(tool)) return `${tool} is missing; run scripts/install-deps`;
  return null;
}

// hostbridge's parts land one by one; a test of a part that is not in this checkout yet
// is skipped with this reason instead of failing.
const PARTS = {
  stream: ['screen streaming', 'bridge/stream/streamer.cpp'],
  clipboard: ['the clipboard', 'bridge/services/clipboard.cpp'],
  input: ['input injection', 'bridge/input/pointer.cpp'],
};
function missingPart(part) {
  const [what, file] = PARTS[part];
  // HALVEK_SOURCE_DIR: the checkout the hostbridge under test was built from.
  const source = process.env.HALVEK_SOURCE_DIR || path.resolve(SERVER_DIR, '..');
  return fs.existsSync(path.join(source, file)) ? null : `this checkout's hostbridge has no ${what} yet (${file})`;
}

function hostbridgePath() {
  return process.env.HALVEK_HOSTBRIDGE || path.join(BUILD_DIR, 'bridge', 'hostbridge');
}

function witnessPath() {
  return process.env.HALVEK_X_WITNESS || path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_witness');
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls until check() gives a truthy value; its last failure explains the time-out.
async function waitUntil(check, { timeoutMs = 30_000, intervalMs = 100, what = 'the condition' } = {}) {
  const until = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (err) {
      last = err;
    }
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    await sleep(intervalMs);
  }
}

function run(command, args, env = {}) {
  return new Promise((resolve) => {
    childProcess.execFile(command, args, { env: { ...process.env, ...env }, timeout: 10000 }, (err, stdout, stderr) => {
      resolve({ code: err ? (typeof err.code === 'number' ? err.code : 1) : 0, stdout, stderr });
    });
  });
}

// Xvfb picks its own free display number (-displayfd); we wait until it answers.
async function startXvfb(t, { width = 1280, height = 800 } = {}) {
  return startX(t, 'Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'], { width, height });
}

// Xorg with the dummy driver: real RandR modes and spare outputs (DUMMY1 to DUMMY15) for
// extra screens. Its main output starts at width x height within a large virtual screen.
const DUMMY_CONFIG = `Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 512000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 7680 4800
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
`;

function missingForXorg() {
  if (!onPath('Xorg') || !fs.existsSync('/usr/lib/xorg/modules/drivers/dummy_drv.so')) return 'Xorg with the dummy driver is missing; run scripts/install-deps';
  return onPath('xrandr') ? null : 'xrandr is missing; run scripts/install-deps';
}

async function startXorgDummy(t, { width = 1920, height = 1080 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-xorg-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  fs.writeFileSync(path.join(dir, 'xorg.conf'), DUMMY_CONFIG);
  const x = await startX(t, 'Xorg', ['-displayfd', '3', '-config', path.join(dir, 'xorg.conf'), '-logfile', path.join(dir, 'xorg.log'),
    '-nolisten', 'tcp', '-noreset', '-novtswitch', '-sharevts', '+extension', 'RANDR'], { width, height });
  const mode = `${width}x${height}`;
  await x.run('xrandr', ['--newmode', mode, ...modeLine(width, height)]);
  await x.run('xrandr', ['--addmode', 'DUMMY0', mode]);
  const set = await x.run('xrandr', ['--output', 'DUMMY0', '--mode', mode, '--primary', '--fb', mode]);
  if (set.code !== 0) throw new Error(`could not give DUMMY0 the mode ${mode}: ${set.stderr}`);
  return x;
}

// A mode line with plain blanking at 60 Hz, as xrandr --newmode takes it.
function modeLine(width, height) {
  const hTotal = width + 160;
  const vTotal = height + 30;
  const clock = ((hTotal * vTotal * 60) / 1e6).toFixed(2);
  return [clock, width, width + 48, width + 80, hTotal, height, height + 3, height + 8, vTotal, '+hsync', '-vsync'].map(String);
}

async function startX(t, program, args, { width, height }) {
  const child = childProcess.spawn(program, args, {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const exited = once(child, 'exit');
  let stderr = '';
  child.stderr.on('data', (c) => { stderr += c; });
  t.after(async () => {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM');
      await exited;
    }
  });
  let numberText = '';
  const number = await new Promise((resolve, reject) => {
    child.stdio[3].on('data', (chunk) => {
      numberText += chunk;
      if (numberText.includes('\n')) resolve(Number(numberText.trim()));
    });
    child.on('exit', () => reject(new Error(`${program} ended before it chose a display: ${stderr}`)));
  });
  const display = `:${number}`;
  await waitUntil(async () => (await run('xdpyinfo', [], { DISPLAY: display })).code === 0, { what: `${program} on ${display}` });
  return { display, width, height, run: (command, args) => run(command, args, { DISPLAY: display }) };
}

// A program on the X display whose output lines are collected (the witness).
function startClient(t, x, command, args = []) {
  const child = childProcess.spawn(command, args, { env: { ...process.env, DISPLAY: x.display }, stdio: ['pipe', 'pipe', 'pipe'] });
  const exited = once(child, 'exit');
  const lines = [];
  let pending = '';
  child.stdout.setEncoding('utf8').on('data', (chunk) => {
    pending += chunk;
    const parts = pending.split('\n');
    pending = parts.pop();
    lines.push(...parts);
  });
  t.after(async () => {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM');
      await exited;
    }
  });
  return { child, lines };
}

// One device: a fresh Chromium profile with its own screen size and touch.
// args: further Chromium flags (e.g. --host-resolver-rules to reach the server by a name).
// executable: another Chromium (a wrapper that starts it in a network namespace).
async function openDevice(t, { width = 390, height = 844, scale = 1, touch = true, mobile = false, args = [], executable: browser = CHROMIUM } = {}) {
  const { chromium } = require('playwright-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: browser,
      headless: true,
      args: [...CHROMIUM_FLAGS, ...args],
      viewport: { width, height },
      screen: { width, height },
      deviceScaleFactor: scale,
      hasTouch: touch,
      isMobile: mobile,
    });
  } catch (err) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw err;
  }
  t.after(async () => {
    await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const page = context.pages()[0] || await context.newPage();
  return { context, page };
}

module.exports = {
  BUILD_DIR, CHROMIUM_FLAGS, missingForDesktop, missingPart, hostbridgePath, witnessPath,
  waitUntil, sleep, run, startXvfb, startXorgDummy, missingForXorg, startClient, openDevice,
};
