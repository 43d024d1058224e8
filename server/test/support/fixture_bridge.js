#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Stands in for hostbridge where a test needs it to misbehave on purpose:
// FIXTURE_EXIT_ONCE=<status> ends with that status on its first run (marked in
// FIXTURE_LOG's folder); FIXTURE_AX / FIXTURE_SCREEN ("0"/"1") fill its status;
// every line it gets and the end of its input are appended to FIXTURE_LOG, and with
// FIXTURE_NOTE_ENV=1 the names of its environment's variables.
// FIXTURE_SOUND=1: while "audio" is on it sends a 440 Hz tone in "A" frames, 20 ms each.
// FIXTURE_UNAVAILABLE_RUNS=<n>: see below.
// FIXTURE_STATUS_DELAY_MS: its first status comes that much later.
// FIXTURE_SCREEN_SIDE=1: two displays at start, a text field that wants the keyboard as
// soon as focus watching starts and after each click, and two applications for "apps".
// FIXTURE_CLIP=<text>: the computer's clipboard holds it, sent as soon as clipboard watching starts.
// FIXTURE_NO_VIRTUAL=1: a desktop with no spare output, which cannot make an extra screen.

const fs = require('node:fs');
const path = require('node:path');

const log = process.env.FIXTURE_LOG;
const note = (text) => {
  try {
    if (log) fs.appendFileSync(log, text + '\n');
  } catch { /* the test has already cleaned up */ }
};

function frame(type, payload) {
  const body = Buffer.from(payload);
  const head = Buffer.alloc(5);
  head[0] = type.charCodeAt(0);
  head.writeUInt32BE(body.length, 1);
  process.stdout.write(Buffer.concat([head, body]));
}

note('started');
if (process.env.FIXTURE_NOTE_ENV) note(`env ${JSON.stringify(Object.keys(process.env).sort())}`);
const once = process.env.FIXTURE_EXIT_ONCE;
if (once && log) {
  const mark = path.join(path.dirname(log), 'fixture-exited');
  if (!fs.existsSync(mark)) {
    fs.writeFileSync(mark, '');
    process.exit(Number(once));
  }
}
if (process.env.FIXTURE_EXIT_ALWAYS) process.exit(Number(process.env.FIXTURE_EXIT_ALWAYS));
// FIXTURE_FAIL_AFTER_FIRST=<status>: the first run reports, then ends with that status; later
// runs end with it at once (a desktop that went away for good).
const failAfterFirst = process.env.FIXTURE_FAIL_AFTER_FIRST;
if (failAfterFirst && log && fs.readFileSync(log, 'utf8').split('\n').filter((l) => l === 'started').length > 1) {
  process.exit(Number(failAfterFirst));
}
if (failAfterFirst) setTimeout(() => process.exit(Number(failAfterFirst)), 300);
// FIXTURE_UNAVAILABLE_RUNS=<n>: the first n runs find no desktop, as hostbridge says it.
const unavailable = Number(process.env.FIXTURE_UNAVAILABLE_RUNS || 0);
if (unavailable && log && fs.readFileSync(log, 'utf8').split('\n').filter((l) => l === 'started').length <= unavailable) {
  process.stderr.write('hostbridge: cannot open display :5 (no X server answers)\n');
  process.exit(69);
}

const status = () => frame('M', JSON.stringify({ t: 'status', ax: process.env.FIXTURE_AX !== '0', screen: process.env.FIXTURE_SCREEN !== '0' }));
if (process.env.FIXTURE_STATUS_DELAY_MS) setTimeout(status, Number(process.env.FIXTURE_STATUS_DELAY_MS));
else status();
if (process.env.FIXTURE_SCREEN_SIDE) {
  frame('M', JSON.stringify({ t: 'displays', list: [
    { id: 1, name: 'Built-in', w: 1440, h: 900, main: true },
    { id: 7, name: 'Projector', w: 1920, h: 1080, main: false },
  ] }));
}

let pending = '';
process.stdin.on('data', (chunk) => {
  pending += chunk;
  const lines = pending.split('\n');
  pending = lines.pop();
  for (const line of lines) {
    note(`line ${line}`);
    if (process.env.FIXTURE_SOUND) sound(line);
    if (process.env.FIXTURE_SCREEN_SIDE && /"t":"apps"/.test(line)) {
      // A 1×1 PNG stands in for the icons.
      const icon = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
      frame('M', JSON.stringify({ t: 'apps', list: [
        { id: 'org.example.Files', name: 'Files', running: false, active: false, icon },
        { id: 'org.example.Editor', name: 'Text Editor', running: true, active: true, icon },
      ] }));
    }
    if (process.env.FIXTURE_CLIP && /"t":"clipwatch","on":true/.test(line)) {
      frame('M', JSON.stringify({ t: 'clip', s: process.env.FIXTURE_CLIP }));
    }
    if (process.env.FIXTURE_NO_VIRTUAL && /"t":"fit".*"exact":true/.test(line)) {
      frame('M', JSON.stringify({ t: 'error', code: 'virtual', msg: 'This computer could not make an extra screen. The displays stay as they are.' }));
    }
    if (process.env.FIXTURE_SCREEN_SIDE && /"t":"allapps"/.test(line)) {
      frame('M', JSON.stringify({ t: 'allapps', later: true, list: [
        { id: 'org.example.Calculator', name: 'Calculator', running: false },
        { id: 'org.example.Editor', name: 'Text Editor', running: true },
        { id: 'org.example.Files', name: 'Files', running: false },
        { id: 'org.example.Maps', name: 'Maps', running: false },
      ] }));
    }
    // A click lands in that text field, which takes the focus again.
    if (process.env.FIXTURE_SCREEN_SIDE && (/"t":"focuswatch","on":true/.test(line) || /"t":"click"/.test(line))) {
      frame('M', JSON.stringify({ t: 'focus', k: 'text', click: false, raise: true, y: 0.5 }));
    }
  }
});

let tone = null;
let phase = 0;
function sound(line) {
  let command;
  try { command = JSON.parse(line); } catch { return; }
  if (command.t !== 'audio') return;
  clearInterval(tone);
  tone = null;
  if (command.on !== true) return;
  frame('M', JSON.stringify({ t: 'audio', on: true, rate: 48000, channels: 2 }));
  tone = setInterval(() => {
    const block = Buffer.alloc(960 * 4);
    for (let i = 0; i < 960; i++) {
      const v = Math.round(Math.sin(phase) * 16000);
      phase += (2 * Math.PI * 440) / 48000;
      block.writeInt16LE(v, 4 * i);
      block.writeInt16LE(v, 4 * i + 2);
    }
    frame('A', block);
  }, 20);
}
process.stdin.on('end', () => {
  clearInterval(tone);
  note('eof');
  // Ends a little later, as hostbridge does, so a test sees whether the server waited.
  setTimeout(() => { note('ended'); process.exit(0); }, 200);
});
