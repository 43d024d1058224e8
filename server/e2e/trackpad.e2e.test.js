// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The trackpad's gestures in a real browser, on the page's virtual clock: what each
// one sends to hostbridge (the stand-in records it).
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnServer, portOf, tempDir, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { bridgeCommands } = require('../test/support/devices');
const { missingForDesktop, waitUntil, openDevice } = require('../test/support/desktop');

const missing = missingForDesktop();
const PIN = '975310';
const INPUT = new Set(['move', 'down', 'up', 'click', 'scroll']);

test('trackpad gestures become moves, clicks, drags and phased scrolls', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const server = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: PIN, FIXTURE_LOG: log });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await page.clock.install();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.fill('#pin-input', PIN);
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));

  const fingers = async (type, touches) => page.evaluate(([kind, list]) => {
    const pad = document.getElementById('pad');
    for (const [id, x, y] of list) {
      pad.dispatchEvent(new PointerEvent(kind, { pointerId: id, clientX: x, clientY: y, pointerType: 'touch', isPrimary: id === 1, bubbles: true, cancelable: true }));
    }
  }, [type, touches]);
  const frame = () => page.clock.runFor(17);
  let seen = 0;
  // The input commands hostbridge got since the last call: at least `count`, up to one
  // that passes `last` when given.
  const sent = async (count, last = null) => {
    const all = await waitUntil(() => {
      const list = bridgeCommands(log).filter((c) => INPUT.has(c.t));
      if (list.length < seen + count) return null;
      return !last || list.slice(seen).some(last) ? list : null;
    }, { what: `${count} more input commands` });
    const fresh = all.slice(seen);
    seen = all.length;
    return fresh;
  };

  // One finger slides: relative moves, faster than the finger (acceleration), no click.
  await fingers('pointerdown', [[1, 100, 300]]);
  for (let i = 1; i <= 4; i++) {
    await fingers('pointermove', [[1, 100 + 10 * i, 300]]);
    await frame();
  }
  await fingers('pointerup', [[1, 140, 300]]);
  await frame();
  const moves = await sent(1);
  assert.ok(moves.every((c) => c.t === 'move'), JSON.stringify(moves));
  const dx = moves.reduce((sum, c) => sum + c.dx, 0);
  assert.ok(dx > 40 * 1.3, `moved ${dx} for 40 px of finger`);
  assert.ok(moves.every((c) => c.dy === 0 && Number.isInteger(c.q)));

  // A tap clicks; a two-finger tap clicks the right button.
  await fingers('pointerdown', [[1, 200, 300]]);
  await fingers('pointerup', [[1, 200, 300]]);
  assert.deepEqual(await sent(1), [{ t: 'click', b: 'left' }]);
  await fingers('pointerdown', [[1, 200, 300], [2, 260, 300]]);
  await fingers('pointerup', [[1, 200, 300], [2, 260, 300]]);
  assert.deepEqual(await sent(1), [{ t: 'click', b: 'right' }]);

  // Press and hold, then move: a drag with the left button.
  await fingers('pointerdown', [[1, 150, 400]]);
  await page.clock.runFor(500);
  assert.deepEqual(await sent(1), [{ t: 'down', b: 'left' }]);
  await fingers('pointermove', [[1, 180, 420]]);
  await frame();
  await fingers('pointerup', [[1, 180, 420]]);
  const drag = await sent(2);
  assert.deepEqual(drag.map((c) => c.t), ['move', 'up']);

  // Two fingers slide down: scroll began, changed..., ended, then momentum that slows to its end.
  await fingers('pointerdown', [[1, 150, 300], [2, 210, 300]]);
  for (let i = 1; i <= 5; i++) {
    await fingers('pointermove', [[1, 150, 300 + 12 * i], [2, 210, 300 + 12 * i]]);
    await frame();
  }
  await fingers('pointerup', [[1, 150, 360], [2, 210, 360]]);
  // The glide on the page's clock, never ahead of real time: a jump of seconds would leave the
  // connection's watchdog hearing nothing for that long, and it would drop the connection with
  // the last scrolls still unsent (as it happened on a loaded machine).
  for (let ms = 0; ms < 5000 && !bridgeCommands(log).some((c) => c.m === 8); ms += 100) {
    await page.clock.runFor(100);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const scrolls = await sent(3, (c) => c.m === 8);
  assert.ok(scrolls.every((c) => c.t === 'scroll'), JSON.stringify(scrolls));
  const phases = scrolls.filter((c) => c.p).map((c) => c.p);
  assert.equal(phases[0], 1);
  assert.ok(phases.slice(1, -1).every((p) => p === 4));
  assert.equal(phases.at(-1), 8);
  assert.ok(scrolls.filter((c) => c.p && c.p !== 8).every((c) => c.dy > 0 && c.dx === 0), 'content follows the fingers');
  const momentum = scrolls.filter((c) => c.m);
  assert.equal(momentum[0].m, 1);
  assert.equal(momentum.at(-1).m, 8);
  const glide = momentum.slice(0, -1).map((c) => c.dy);
  assert.ok(glide.length >= 3 && glide.every((dy, i) => i === 0 || dy <= glide[i - 1]), `momentum slows down: ${glide}`);
  assert.ok(fs.existsSync(log));
});
