#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The internet path in network namespaces (root only; see rendezvous/test/support/netns.js):
// the computer behind one NAT, headless Chromium behind another, coturn and the rendezvous on
// the "internet". For two cone NATs (a direct server-reflexive pair) and two symmetric NATs
// (through coturn) it prints, side by side: the time from loading a linked page to its first
// picture (median of five loads), the pictures shown per second of an X screen that changes
// 60 times a second, and the CPU of coturn and of the server (% of one core) meanwhile.
// No delay is added on the links (this kernel has no sch_netem), and no glass-to-glass
// figure is taken here: bench/glass_to_glass.js measures that on the LAN.
//
// Usage (as root, from the checkout, after building hostbridge and x_animate):
//   node bench/internet_path.js [--seconds 10] [--size 1920x1080]

const fs = require('node:fs');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
const SECONDS = Number(args.seconds || 10);
const SIZE = args.size || '1920x1080';
const TICK = 100; // clock ticks per second in /proc

const { scene } = require(path.join(ROOT, 'rendezvous', 'test', 'support', 'internet_scene'));
const { until } = require(path.join(ROOT, 'rendezvous', 'test', 'support', 'rendezvous'));

function cpuTicks(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const stats = (page) => page.evaluate(() => ({ ...window.halvekStats }));

async function measure(nat) {
  const cleanups = [];
  const t = { after: (fn) => cleanups.push(fn) };
  try {
    const s = await scene(t, { home: nat, phone: nat }, { size: SIZE, animate: 60 });
    const { code } = s.control('/link-code');
    await s.browser.goto(`${s.page}#code=${code}`);
    await s.browser.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'), null, { timeout: 30_000 });
    await s.browser.click('[data-mode="screen"]');
    await until(async () => (await stats(s.browser)).decoded >= 10, 'pictures', 30_000);
    const first = [];
    for (let i = 0; i < 5; i += 1) {
      const started = Date.now();
      await s.browser.reload();
      await until(async () => { const now = await stats(s.browser); return now.rtc === 'connected' && now.decoded >= 1; }, 'a first picture', 30_000);
      first.push(Date.now() - started);
    }
    await until(async () => (await stats(s.browser)).decoded >= 30, 'pictures again', 30_000);
    const turnPid = s.turn.child.pid;
    const serverPid = s.server.child.pid;
    const before = { decoded: (await stats(s.browser)).decoded, turn: cpuTicks(turnPid), server: cpuTicks(serverPid), at: Date.now() };
    await new Promise((r) => setTimeout(r, SECONDS * 1000));
    const after = { decoded: (await stats(s.browser)).decoded, turn: cpuTicks(turnPid), server: cpuTicks(serverPid), at: Date.now() };
    const seconds = (after.at - before.at) / 1000;
    const state = s.control('/host/state');
    return {
      nat,
      relay: state.clients[0] ? state.clients[0].relay : null,
      firstMs: median(first),
      fps: (after.decoded - before.decoded) / seconds,
      turnCpu: ((after.turn - before.turn) / TICK / seconds) * 100,
      serverCpu: ((after.server - before.server) / TICK / seconds) * 100,
      size: `${(await stats(s.browser)).width}x${(await stats(s.browser)).height}`,
    };
  } finally {
    for (const fn of cleanups.reverse()) await fn();
  }
}

async function main() {
  const rows = [];
  for (const nat of ['cone', 'symmetric']) rows.push(await measure(nat));
  console.log(`internet path, ${SIZE}, ${SECONDS} s each (no delay added)`);
  console.log('NATs       relay  first picture  pictures/s  coturn CPU  server CPU  picture');
  for (const r of rows) {
    console.log(`${r.nat.padEnd(10)} ${String(r.relay).padEnd(6)} ${String(r.firstMs).padStart(8)} ms  ${r.fps.toFixed(1).padStart(10)}  ${r.turnCpu.toFixed(1).padStart(8)} %  ${r.serverCpu.toFixed(1).padStart(8)} %  ${r.size}`);
  }
}

main().catch((err) => {
  console.error(err.message);
  process.exit(1);
});
