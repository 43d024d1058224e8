#!/usr/bin/env node
'use strict';
// Stands in for hostbridge where a test needs it to misbehave on purpose:
// FIXTURE_EXIT_ONCE=<status> ends with that status on its first run (marked in
// FIXTURE_LOG's folder); FIXTURE_AX / FIXTURE_SCREEN ("0"/"1") fill its status;
// every line it gets and the end of its input are appended to FIXTURE_LOG.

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
const once = process.env.FIXTURE_EXIT_ONCE;
if (once && log) {
  const mark = path.join(path.dirname(log), 'fixture-exited');
  if (!fs.existsSync(mark)) {
    fs.writeFileSync(mark, '');
    process.exit(Number(once));
  }
}
if (process.env.FIXTURE_EXIT_ALWAYS) process.exit(Number(process.env.FIXTURE_EXIT_ALWAYS));

frame('M', JSON.stringify({ t: 'status', ax: process.env.FIXTURE_AX !== '0', screen: process.env.FIXTURE_SCREEN !== '0' }));

let pending = '';
process.stdin.on('data', (chunk) => {
  pending += chunk;
  const lines = pending.split('\n');
  pending = lines.pop();
  for (const line of lines) note(`line ${line}`);
});
process.stdin.on('end', () => {
  note('eof');
  // Ends a little later, as hostbridge does, so a test sees whether the server waited.
  setTimeout(() => { note('ended'); process.exit(0); }, 200);
});
