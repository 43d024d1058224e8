#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Fuzz loop for the parser of hostbridge's output: seed streams from frame_parser/,
// mutated with the tokens of frame_parser.dict, cut into chunks anywhere. Every run
// must give exactly the frames a plain whole-buffer reading gives, or fail exactly
// where that reading finds a length beyond any real frame, and never throw.
//
//   node fuzz/frame_parser.fuzz.js [seconds] [seed]    (a failing input goes to $FUZZ_CRASH_DIR)

const fs = require('node:fs');
const path = require('node:path');
const { FrameParser, MAX_PAYLOAD } = require('../lib/bridge/frame_parser');

const seconds = Number(process.argv[2] || 10);
const seed = Number(process.argv[3] || Date.now() % 2 ** 31);

// A small, seeded generator, so a failure can be run again.
let state = seed >>> 0 || 1;
function random(n) {
  state ^= state << 13; state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5; state >>>= 0;
  return state % n;
}

const here = __dirname;
const corpus = fs.readdirSync(path.join(here, 'frame_parser')).map((f) => fs.readFileSync(path.join(here, 'frame_parser', f)));
const tokens = fs.readFileSync(path.join(here, 'frame_parser.dict'), 'utf8').split('\n')
  .map((l) => /^\w+="(.*)"$/.exec(l.trim())).filter(Boolean)
  .map((m) => Buffer.from(m[1].replace(/\\x([0-9a-fA-F]{2})/g, (_, h) => String.fromCharCode(parseInt(h, 16))), 'latin1'));

function mutate(input) {
  let bytes = Buffer.from(input);
  for (let n = 1 + random(4); n > 0; n--) {
    const at = random(bytes.length + 1);
    switch (random(6)) {
      case 5: { // a fresh, well-formed frame
        const payload = Buffer.alloc(random(random(2) ? 4 : 300), random(256));
        const head = Buffer.from([[77, 86, 74, 65][random(4)], 0, 0, 0, 0]);
        head.writeUInt32BE(payload.length, 1);
        bytes = Buffer.concat([bytes.subarray(0, at), head, payload, bytes.subarray(at)]);
        break;
      }
      case 0: if (bytes.length) bytes[random(bytes.length)] ^= 1 << random(8); break;
      case 1: bytes = Buffer.concat([bytes.subarray(0, at), tokens[random(tokens.length)], bytes.subarray(at)]); break;
      case 2: bytes = Buffer.concat([bytes.subarray(0, at), bytes.subarray(Math.min(bytes.length, at + 1 + random(16)))]); break;
      case 3: { const other = corpus[random(corpus.length)]; bytes = Buffer.concat([bytes.subarray(0, at), other]); break; }
      default: bytes = Buffer.concat([bytes.subarray(0, at), Buffer.from([random(256)]), bytes.subarray(at)]);
    }
  }
  return bytes;
}

// The reading the parser must agree with: the whole stream at once.
function reference(stream) {
  const frames = [];
  let at = 0;
  while (stream.length - at >= 5) {
    const length = stream.readUInt32BE(at + 1);
    if (length > MAX_PAYLOAD) return { frames, failed: true };
    if (stream.length - at - 5 < length) break;
    frames.push([stream[at], stream.subarray(at + 5, at + 5 + length)]);
    at += 5 + length;
  }
  return { frames, failed: false, partial: at < stream.length };
}

function check(stream) {
  const expected = reference(stream);
  const frames = [];
  const parser = new FrameParser((type, payload) => frames.push([type.charCodeAt(0), Buffer.from(payload)]));
  let ok = true;
  for (let at = 0; at < stream.length && ok;) {
    const size = 1 + random(random(2) ? 8 : 4096);
    ok = parser.push(stream.subarray(at, at + size));
    at += size;
  }
  const same = frames.length === expected.frames.length
    && frames.every(([t, p], i) => t === expected.frames[i][0] && p.equals(expected.frames[i][1]));
  if (!same) return 'frames differ from a whole reading';
  if (ok === expected.failed) return expected.failed ? 'an impossible length was accepted' : 'a good stream was refused';
  if (!expected.failed && parser.partial !== expected.partial) return 'an unfinished frame went unnoticed';
  return '';
}

const until = Date.now() + seconds * 1000;
let runs = 0;
while (Date.now() < until) {
  for (let i = 0; i < 200; i++, runs++) {
    const input = mutate(corpus[random(corpus.length)]);
    let why;
    try {
      why = check(input);
    } catch (err) {
      why = `threw ${err.stack}`;
    }
    if (why) {
      const file = path.join(process.env.FUZZ_CRASH_DIR || process.cwd(), `frame-parser-crash-${seed}-${runs}`);
      fs.writeFileSync(file, input);
      console.error(`frame parser: ${why} (seed ${seed}, run ${runs}); the input is in ${file}`);
      process.exit(1);
    }
  }
}
console.log(`frame parser: ${runs} runs in ${seconds} s without a fault (seed ${seed})`);
