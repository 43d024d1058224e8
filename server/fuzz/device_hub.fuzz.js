#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Fuzz loop for the device hub: linked and unlinked devices send random sequences of
// WebSocket frames (hellos, signalling in any order, junk) and channel messages (commands,
// pieces of split messages, floods), leave in every way, and time passes. The hub must never
// throw, and never close a device for a fault in its own handling (its "after an error" line).
//
//   node fuzz/device_hub.fuzz.js [seconds] [seed]    (the failing sequence goes to $FUZZ_CRASH_DIR)

const fs = require('node:fs');
const path = require('node:path');
const { HubRig } = require('../test/support/hub_rig');

// A small, seeded generator, so a failure can be run again.
function generator(seed) {
  let state = seed >>> 0 || 1;
  const random = (n) => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state % n;
  };
  const pick = (list) => list[random(list.length)];
  return { random, pick };
}

const NONCES = ['o'.repeat(22), 'p'.repeat(22), 'q'.repeat(22)];
const COMMANDS = [
  { t: 'move', dx: 3, dy: -2 }, { t: 'down', b: 'left' }, { t: 'up', b: 'left' }, { t: 'key', k: 'a' },
  { t: 'text', s: 'hello' }, { t: 'keyframe' }, { t: 'displays' }, { t: 'apps', px: 32 }, { t: 'clip', s: 'x'.repeat(120_000) },
  { t: 'mode', mode: 'screen', w: 800, h: 600 }, { t: 'mode', mode: 'extend', w: 1024, h: 768, dpr: 2 },
  { t: 'mode', mode: 'trackpad' }, { t: 'view', d: 1 }, { t: 'sound', on: true }, { t: 'idle', on: true },
  { t: 'idle', on: false }, { t: 'shows', w: 640 }, { t: 'hello' }, { t: 'rtcOpen', nonce: 'r'.repeat(22) },
];

// One sequence of steps against a fresh hub; gives a fault's description, or ''.
async function runOnce(seed, log) {
  const { random, pick } = generator(seed);
  const r = await HubRig.make();
  const faults = [];
  const linked = [r.link('One'), r.link('Two')];
  const stranger = { id: 'ffffffffffffffff', secretKey: r.L.newSigningKey().secretKey, name: 'Stranger' };
  const sockets = [];
  const live = () => sockets.filter((ws) => ws.readyState === 1);
  const offers = (ws) => ws.sent.filter((m) => m.t === 'rtcOffer');
  const signal = (ws) => {
    // An offer it got, or one it has not got yet (the newest connection's number) or never will.
    const unsent = { pc: random(2) ? r.hub.nextPc - 1 : random(12), nonce: 'm'.repeat(22), sdp: 'a=fingerprint:sha-256 AA\r\n' };
    const offer = offers(ws).length && random(2) ? pick(offers(ws)) : unsent;
    switch (random(7)) {
      case 0: return JSON.stringify({ t: 'rtcOpen', nonce: pick(NONCES), kind: pick(['media', 'control', undefined]), profile: pick(['high', 'baseline', undefined]) });
      case 1: return ws.device ? r.answerText(ws, offer, pick(NONCES), { pc: random(3) ? offer.pc : random(12) }) : '{"t":"rtcAnswer"}';
      case 2: return JSON.stringify({ t: 'rtcCandidate', pc: random(3) ? offer.pc : random(12) + 1, c: 'candidate:1 1 UDP 1 10.0.0.9 9 typ host', mid: '0' });
      case 3: return JSON.stringify({ t: 'rtcClose', pc: random(2) ? offer.pc : 0 });
      case 4: return JSON.stringify(pick(COMMANDS));
      case 5: return pick(['', 'null', '[]', '{"t":1}', '{', 'x'.repeat(random(9000)), '{"t":"hello","device":"a"}']);
      default: return JSON.stringify({ t: 'rtcAnswer', pc: offer.pc, sdp: 'v=0', nonce: 'a'.repeat(22), proof: 'b'.repeat(86) });
    }
  };
  const channelData = (ws) => {
    const F = r.F;
    switch (random(5)) {
      case 0: return [Buffer.from([pick([0x2b, 0x2e]), ...Array.from({ length: random(40) }, () => random(256))])];
      case 1: return [Buffer.from([random(256), 1, 2, 3])];
      case 2: {
        const pieces = F.splitMessage(JSON.stringify(pick(COMMANDS))).map((p) => (typeof p === 'string' ? p : Buffer.from(p)));
        return random(3) ? pieces : pieces.slice(0, random(pieces.length + 1));
      }
      case 3: return [pick(['{"t":"hello"}', '{"t":"rtcOpen","nonce":"rrrrrrrrrrrrrrrrrrrrrr"}', 'junk', ''])];
      default: return [JSON.stringify(pick(COMMANDS))];
    }
  };
  const steps = [
    () => { const ws = r.open(`10.0.0.${1 + random(3)}`, random(5) ? {} : { origin: 'http://elsewhere.test' }); sockets.push(ws); return `open ${sockets.length - 1}`; },
    () => {
      const ws = pick(live()); if (!ws) return 'none';
      const who = pick([...linked, stranger]);
      const text = r.helloText(who, ws, random(2) ? { mode: pick(['screen', 'extend', 'trackpad']), w: random(3000), h: random(3000), sound: true } : {});
      ws.deliver(random(8) ? text : text.replace(/"proof":"./, '"proof":"A'));
      return `hello ${sockets.indexOf(ws)} as ${who.name}`;
    },
    () => {
      const who = pick(linked);
      if (!r.host.data.device(who.id)) return 'none';
      let ws;
      try {
        ws = r.connect(who, `10.0.0.${1 + random(3)}`, { mode: pick(['screen', 'extend', 'trackpad']), w: 1 + random(3000), h: 1 + random(3000), sound: true });
      } catch {
        return 'connect refused (too many sockets of that address)';
      }
      sockets.push(ws);
      return `connect ${sockets.length - 1} as ${who.name}`;
    },
    () => {
      // Mostly a device that got as far as its channel, where the signalling matters.
      const ready = live().filter((w) => w.channel && !w.channel.closed);
      const ws = ready.length && random(4) ? pick(ready) : pick(live());
      if (!ws) return 'none';
      const text = signal(ws); ws.deliver(text, !random(20)); return `socket ${sockets.indexOf(ws)}: ${text.slice(0, 120)}`; },
    () => {
      const ws = pick(live().filter((s) => s.device)); if (!ws) return 'none';
      const channel = pick(r.channels.filter((c) => !c.closed)); if (!channel) return 'none';
      const data = channelData(ws);
      for (const d of data) channel.events.message(d);
      return `channel ${channel.id}: ${data.map((d) => String(d).slice(0, 60)).join(' | ')}`;
    },
    () => { const ws = pick(live()); if (!ws) return 'none'; if (random(2)) ws.close(1000, ''); else ws.terminate(); return `close ${sockets.indexOf(ws)}`; },
    () => { const c = pick(r.host.clients.list()); if (!c) return 'none'; r.host.clients.disconnect(c.id); return `disconnect ${c.id}`; },
    () => { const d = pick(linked); r.host.data.removeDevice(d.id); for (const id of r.host.clients.ofDevice(d.id)) r.host.clients.disconnect(id); return `remove ${d.name}`; },
    () => { const c = pick(r.channels.filter((ch) => !ch.closed)); if (!c) return 'none'; c.close(); return `channel ${c.id} closes`; },
    () => { const p = pick(r.peers.filter((pe) => !pe.closed)); if (!p) return 'none'; p.closed = true; p.events.state(pick(['failed', 'closed'])); return `peer ${p.id} fails`; },
    () => { r.keyFrame(); return 'key frame'; },
    () => { r.hostbridge.emit('start', 1); return 'hostbridge again'; },
    () => { r.hostbridge.emit('message', pick([{ t: 'status', ax: true }, { t: 'screen', w: 800, h: 600, bps: 4e6 }, { t: 'clip', s: 'x' }, { t: 'error', code: 'screen' }])); return 'hostbridge message'; },
    () => { const ms = pick([1, 5, 50, 300, 3100, 10_000]); r.advance(ms); return `advance ${ms}`; },
  ];
  steps.push(steps[2], steps[3], steps[3], steps[3], steps[10]);
  const onCrash = (err) => faults.push(`uncaught: ${err && err.stack}`);
  process.on('uncaughtException', onCrash);
  try {
    for (let i = 0, n = 10 + random(60); i < n && !faults.length; i++) {
      const before = r.lines.length;
      try {
        log.push(steps[random(steps.length)]());
      } catch (err) {
        faults.push(`threw at step ${i}: ${err.stack}`);
      }
      const fault = r.lines.slice(before).find((l) => /after an error/.test(l));
      if (fault) faults.push(`step ${i}: ${fault}`);
    }
    r.advance(20_000);
  } finally {
    process.off('uncaughtException', onCrash);
    try { r.end(); } catch (err) { faults.push(`ending threw: ${err.stack}`); }
  }
  return faults.join('\n');
}

// Runs sequences until `seconds` have passed or `runs` are done; gives { runs, fault, seed, log }.
async function fuzzHub({ seconds = 10, runs = Infinity, seed = Date.now() % 2 ** 31 } = {}) {
  const until = Date.now() + seconds * 1000;
  let done = 0;
  for (; done < runs && Date.now() < until; done++) {
    const log = [];
    const fault = await runOnce(seed + done, log);
    if (fault) return { runs: done, fault, seed: seed + done, log };
  }
  return { runs: done, fault: '', seed };
}

module.exports = { fuzzHub };

if (require.main === module) {
  const seconds = Number(process.argv[2] || 10);
  const seed = Number(process.argv[3] || Date.now() % 2 ** 31);
  fuzzHub({ seconds, seed }).then((result) => {
    if (result.fault) {
      const file = path.join(process.env.FUZZ_CRASH_DIR || process.cwd(), `device-hub-fault-${result.seed}`);
      fs.writeFileSync(file, `${result.fault}\n\nsteps:\n${result.log.join('\n')}\n`);
      console.error(`device hub: ${result.fault.split('\n')[0]} (seed ${result.seed}); the steps are in ${file}`);
      process.exit(1);
    }
    console.log(`device hub: ${result.runs} sequences in ${seconds} s without a fault (seed ${seed})`);
  });
}
