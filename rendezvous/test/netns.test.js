// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Over a simulated internet (network namespaces with nftables NAT): the computer behind
// one NAT with hostbridge on Xvfb, headless Chromium behind another, the rendezvous and
// coturn on the "internet". The page links by code through the rendezvous, shows the X
// screen over WebRTC and a tap moves the X pointer; behind two cone NATs the pair is
// direct (server-reflexive), behind two symmetric NATs it goes through the relay.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { missingForNetns } = require('./support/netns');
const { until } = require('./support/rendezvous');
const { missingForDesktop, missingPart } = require('../../server/test/support/desktop');

const { scene, linkAndView } = require('./support/internet_scene');

const missing = missingForNetns() || missingForDesktop() || missingPart('stream') || missingPart('input')
  || (fs.existsSync('/usr/bin/turnserver') ? null : 'coturn is missing; run scripts/install-deps');

async function tapMovesPointer(s) {
  const box = await s.browser.locator('#screen-video').boundingBox();
  await s.browser.touchscreen.tap(box.x + box.width * 0.25, box.y + box.height * 0.75);
  const want = { x: 0.25 * 1279, y: 0.75 * 799 };
  await until(() => {
    const match = /x:(\d+) y:(\d+)/.exec(s.x('xdotool', ['getmouselocation']));
    return match && Math.abs(Number(match[1]) - want.x) <= 3 && Math.abs(Number(match[2]) - want.y) <= 3;
  }, 'the X pointer where the tap was');
}

const CASES = [
  { name: 'cone', nat: { home: 'cone', phone: 'cone' }, relay: false },
  { name: 'symmetric', nat: { home: 'symmetric', phone: 'symmetric' }, relay: true },
];

for (const c of CASES) {
  test(`behind two ${c.name} NATs a page links by code through the rendezvous, shows the screen and moves the pointer`, { skip: missing || false, timeout: 180_000 }, async (t) => {
    const s = await scene(t, c.nat);
    const stats = await linkAndView(s);
    assert.equal(stats.fallback, '');
    await tapMovesPointer(s);
    const state = await until(() => {
      const now = s.control('/host/state');
      return now.clients[0] && now.clients[0].relay === c.relay ? now : null;
    }, `relay ${c.relay} in the state: ${JSON.stringify(s.control('/host/state').clients)}`, 10_000);
    assert.equal(state.clients[0].from, 'internet');
    assert.equal(state.remote.relay, c.relay);
    assert.equal(state.remote.online, 1);
  });
}

const decoded = (s) => s.browser.evaluate(() => window.halvekStats.decoded);

// Pictures stop (checked a second in), then keep coming again within `withinMs` of `since`.
async function pictureComesBack(s, since, withinMs, what) {
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const stopped = await decoded(s);
  await until(async () => (await decoded(s)) >= stopped + 10, `${what}: the picture back`, withinMs + 5000).catch(async (err) => {
    const stats = await s.browser.evaluate(() => ({ ...window.halvekStats, banner: document.getElementById('banner').textContent })).catch(() => null);
    throw new Error(`${err.message}: ${JSON.stringify(stats)}\n${s.server.out.slice(-2000)}`);
  });
  const took = Date.now() - since;
  assert.ok(took <= withinMs, `${what}: the picture came back after ${took} ms`);
  return took;
}

test('behind two symmetric NATs the picture comes back by itself after coturn restarts and after the home NAT forgets its mappings', { skip: missing || false, timeout: 300_000 }, async (t) => {
  const s = await scene(t, { home: 'symmetric', phone: 'symmetric' });
  await linkAndView(s);

  const restartAt = Date.now();
  s.turn.child.kill('SIGKILL');
  await new Promise((resolve) => s.turn.child.once('exit', resolve));
  const again = s.startTurn();
  await until(() => /listener opened on/.test(again.out) || /Total General servers/.test(again.out), 'coturn again');
  const afterTurn = await pictureComesBack(s, restartAt, 10_000, 'coturn restarted');
  t.diagnostic(`coturn restarted: picture back after ${afterTurn} ms`);

  const flushAt = Date.now();
  s.net.exec('nat1', 'conntrack', ['-F']);
  const afterFlush = await pictureComesBack(s, flushAt, 10_000, 'home NAT flushed');
  t.diagnostic(`home NAT flushed: picture back after ${afterFlush} ms`);
});

test('behind two symmetric NATs with TURN, twenty connections in a row all connect', { skip: missing || false, timeout: 400_000 }, async (t) => {
  const s = await scene(t, { home: 'symmetric', phone: 'symmetric' });
  await linkAndView(s);
  const times = [];
  for (let run = 1; run <= 20; run += 1) {
    const started = Date.now();
    await s.browser.reload();
    await until(async () => {
      const now = await s.browser.evaluate(() => ({ ...window.halvekStats }));
      return now.rtc === 'connected' && now.decoded >= 10;
    }, `connection ${run} of 20 with pictures`, 30_000);
    times.push(Date.now() - started);
  }
  t.diagnostic(`twenty connections: ${times.join(' ')} ms to ten pictures`);
  assert.equal(times.length, 20);
});
