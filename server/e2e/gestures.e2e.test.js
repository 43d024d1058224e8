// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Screen-mode gestures and the touch settings in a real browser, on the page's virtual
// clock: what each gesture sends to hostbridge (the stand-in records it).
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnServer, portOf, tempDir, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { bridgeCommands } = require('../test/support/devices');
const { missingForDesktop, waitUntil, openDevice } = require('../test/support/desktop');

const missing = missingForDesktop();
const PIN = '864200';
const INPUT = new Set(['move', 'moveTo', 'down', 'up', 'click', 'scroll', 'dock', 'gesture']);

async function linkedPhone(t) {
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
  const fingers = (element) => async (type, touches) => page.evaluate(([id, kind, list]) => {
    const target = document.getElementById(id);
    for (const [pointerId, x, y] of list) {
      target.dispatchEvent(new PointerEvent(kind, { pointerId, clientX: x, clientY: y, pointerType: 'touch', isPrimary: pointerId === 1, bubbles: true, cancelable: true }));
    }
  }, [element, type, touches]);
  const frame = () => page.clock.runFor(17);
  return { page, sent, fingers, frame };
}

test('on the screen: two fingers scroll, two- and three-finger taps click right and middle, the trackpad-style pointer moves relatively', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { page, sent, fingers, frame } = await linkedPhone(t);
  await page.click('[data-mode="screen"]');
  const touch = fingers('viewport');
  const box = await page.locator('#viewport').boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;

  // Two-finger taps whose fingers land apart, wander a little and lift one after the other:
  // the right button, every time; three fingers: the middle one.
  for (let i = 0; i < 3; i++) {
    await touch('pointerdown', [[1, cx - 40, cy]]);
    await page.clock.runFor(40);
    await touch('pointerdown', [[2, cx + 40, cy + 5]]);
    await touch('pointermove', [[1, cx - 34, cy + 8], [2, cx + 47, cy - 4]]);
    await page.clock.runFor(120);
    await touch('pointerup', [[1, cx - 34, cy + 8]]);
    await page.clock.runFor(60);
    await touch('pointerup', [[2, cx + 47, cy - 4]]);
    const got = await sent(2);
    assert.deepEqual(got.map((c) => c.t + (c.b ? ` ${c.b}` : '')), ['moveTo', 'click right'], `tap ${i + 1}`);
  }
  await touch('pointerdown', [[1, cx - 40, cy], [2, cx, cy - 20], [3, cx + 40, cy]]);
  await touch('pointerup', [[1, cx - 40, cy], [2, cx, cy - 20], [3, cx + 40, cy]]);
  assert.deepEqual((await sent(2)).at(-1), { t: 'click', b: 'middle' });

  // Two fingers slide up together: phased scrolls that move the content with them, no zoom.
  const before = await page.locator('#screen-canvas').boundingBox();
  await touch('pointerdown', [[1, cx - 40, cy], [2, cx + 40, cy]]);
  for (let i = 1; i <= 5; i++) {
    await touch('pointermove', [[1, cx - 40, cy - 20 * i], [2, cx + 40, cy - 20 * i]]);
    await frame();
  }
  await touch('pointerup', [[1, cx - 40, cy - 100], [2, cx + 40, cy - 100]]);
  const scrolls = await sent(3, (c) => c.p === 8);
  assert.ok(scrolls.every((c) => c.t === 'scroll'), JSON.stringify(scrolls));
  assert.equal(scrolls[0].p, 1);
  assert.ok(scrolls.slice(1, -1).every((c) => c.p === 4));
  assert.equal(scrolls.at(-1).p, 8);
  assert.ok(scrolls.every((c) => c.dy <= 0 && c.dx === 0), 'the content goes up with the fingers');
  const after = await page.locator('#screen-canvas').boundingBox();
  assert.equal(after.width, before.width, 'a two-finger slide does not zoom');

  // The trackpad-style pointer, chosen in the menu: a slide moves the pointer by as much,
  // a tap clicks where the pointer is.
  await page.click('#menu-button');
  await page.check('#pointer-relative');
  await page.click('#menu-sheet [data-close]');
  await touch('pointerdown', [[1, cx, cy]]);
  for (let i = 1; i <= 3; i++) {
    await touch('pointermove', [[1, cx + 15 * i, cy]]);
    await frame();
  }
  await touch('pointerup', [[1, cx + 45, cy]]);
  await touch('pointerdown', [[1, cx + 100, cy + 100]]);
  await touch('pointerup', [[1, cx + 100, cy + 100]]);
  const relative = await sent(2, (c) => c.t === 'click');
  assert.ok(relative.slice(0, -1).every((c) => c.t === 'move' && c.dx > 0 && c.dy === 0), JSON.stringify(relative));
  assert.deepEqual(relative.at(-1), { t: 'click', b: 'left' }, 'no moveTo: the click is where the pointer is');
  assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('halvek.touch')).relative), true);
});

test('trackpad settings and gestures: pointer speed, natural scrolling off, a three-finger swipe shows the desktop', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { page, sent, fingers, frame } = await linkedPhone(t);
  const pad = fingers('pad');
  const slide = async () => {
    await pad('pointerdown', [[1, 100, 300]]);
    for (let i = 1; i <= 4; i++) {
      await pad('pointermove', [[1, 100 + 10 * i, 300]]);
      await frame();
    }
    await pad('pointerup', [[1, 140, 300]]);
    await frame();
    return (await sent(1)).reduce((sum, c) => sum + c.dx, 0);
  };
  // The page's clock stands still between the slide's steps: both slides are equally
  // fast, so acceleration treats them alike.
  const still = async (fn) => {
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    const out = await fn();
    await page.clock.resume();
    return out;
  };
  const normal = await still(slide);

  await page.click('#menu-button');
  await page.locator('#pointer-speed').fill('2');
  await page.uncheck('#natural-scroll');
  await page.click('#menu-sheet [data-close]');
  const fast = await still(slide);
  assert.ok(Math.abs(fast / normal - 2) < 0.1, `speed 2 moved ${fast} against ${normal}`);

  // Without natural scrolling, fingers moving down scroll the other way.
  await pad('pointerdown', [[1, 150, 300], [2, 210, 300]]);
  for (let i = 1; i <= 3; i++) {
    await pad('pointermove', [[1, 150, 300 + 12 * i], [2, 210, 300 + 12 * i]]);
    await frame();
  }
  await pad('pointerup', [[1, 150, 336], [2, 210, 336]]);
  await page.clock.runFor(3000);
  const scrolls = (await sent(2, (c) => c.p === 8)).filter((c) => c.p && c.p !== 8);
  assert.ok(scrolls.length && scrolls.every((c) => c.dy < 0), JSON.stringify(scrolls));

  // Kept on the device: a reload keeps them.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  assert.equal(await page.locator('#pointer-speed').inputValue(), '2');
  assert.equal(await page.locator('#natural-scroll').isChecked(), false);

  // Three fingers swipe down: the computer shows its desktop. Up (every window) has no
  // counterpart on Linux and is not sent; nor is a two-finger pinch.
  const swipe = async (dy) => {
    const start = [[1, 100, 300], [2, 150, 300], [3, 200, 300]];
    await pad('pointerdown', start);
    for (let i = 1; i <= 4; i++) await pad('pointermove', start.map(([id, x, y]) => [id, x, y + (dy * i) / 4]));
    await pad('pointerup', start.map(([id, x, y]) => [id, x, y + dy]));
  };
  await swipe(-120);
  await pad('pointerdown', [[1, 150, 300], [2, 200, 300]]);
  await pad('pointermove', [[1, 100, 300], [2, 250, 300]]);
  await pad('pointerup', [[1, 100, 300], [2, 250, 300]]);
  await swipe(120);
  await frame();
  const acted = await sent(1, (c) => c.t === 'dock');
  assert.deepEqual(acted.filter((c) => c.t !== 'scroll'), [{ t: 'dock', k: 'desktop' }]);
});
