// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The page on a phone and a tablet, as seen on plain http (http://halvek.test), against the
// stand-in hostbridge: the key row, copied text arriving and copied on, the screen kept on,
// the keyboard bar that comes only where there is room, and Extend where no extra screen
// can be made.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnServer, portOf, tempDir, request, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { waitForCommand, bridgeCommands } = require('../test/support/devices');
const { BUILD_DIR, missingForDesktop, openDevice, waitUntil } = require('../test/support/desktop');

const missing = missingForDesktop();
const PIN = '112233';
const OUT = path.join(BUILD_DIR, 'screenshots');
const INSECURE = ['--host-resolver-rules=MAP halvek.test 127.0.0.1'];
const PHONE = { width: 390, height: 844, scale: 3, mobile: true, touch: true, args: INSECURE };
const TABLET = { width: 1024, height: 1366, scale: 2, mobile: true, touch: true, args: INSECURE };

async function linkedPage(t, port, device) {
  const { page } = await openDevice(t, device);
  await page.goto(`http://halvek.test:${port}/`);
  await page.fill('#pin-input', PIN);
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  assert.equal(await page.evaluate(() => window.isSecureContext), false, 'an insecure origin, as a phone on the LAN sees it');
  return page;
}

function serve(t, env = {}) {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const server = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: PIN, FIXTURE_LOG: log, ...env });
  return { log, port: portOf(server.lines) };
}

test('the key row at 390 px shows its arrows together and says that it scrolls; combinations take one tap', { skip: missing || false, timeout: 60_000 }, async (t) => {
  fs.mkdirSync(OUT, { recursive: true });
  const { log, port } = serve(t);
  for (const [name, device] of [['phone', PHONE], ['tablet', TABLET]]) {
    const page = await linkedPage(t, await port, device);
    await page.click('#keyboard-button');
    await page.locator('#keyboard-bar').waitFor();
    const boxes = await page.locator('.arrow-keys .key').evaluateAll((els) => els.map((e) => e.getBoundingClientRect().toJSON()));
    assert.equal(boxes.length, 4);
    for (const box of boxes) {
      assert.ok(box.left >= 0 && box.right <= device.width, `${name}: an arrow at ${box.left}-${box.right} is in view`);
      assert.equal(box.top, boxes[0].top, `${name}: the arrows share a row`);
    }
    for (let i = 1; i < 4; i++) assert.ok(boxes[i].left - boxes[i - 1].right < 8, `${name}: the arrows stand together`);
    // Every key stays on the screen or in the row that scrolls: nothing sticks out.
    const row = await page.locator('.key-row').boundingBox();
    assert.ok(row.x >= 0 && row.x + row.width <= device.width + 0.5, JSON.stringify(row));
    await page.screenshot({ path: path.join(OUT, `${name}-keys.png`), animations: 'disabled' });
    if (name === 'phone') {
      // More keys lie beyond the edge: the chevron says so and brings them.
      const hint = page.locator('#keys-more');
      assert.equal(await hint.isVisible(), true, 'the row says that it scrolls');
      const before = await page.evaluate(() => document.getElementById('more-keys').scrollLeft);
      await hint.click();
      await page.waitForFunction((x) => document.getElementById('more-keys').scrollLeft > x + 50, before);
      await page.evaluate(() => { const row = document.getElementById('more-keys'); row.scrollLeft = row.scrollWidth; });
      await page.waitForFunction(() => document.getElementById('keys-more').hidden);
    }
    await page.locator('[data-combo="alt+tab"]').click();
    await waitForCommand(log, (c) => c.t === 'key' && c.k === 'tab' && JSON.stringify(c.mods) === '["alt"]');
    await page.locator('[data-combo="ctrl+alt+t"]').click();
    await waitForCommand(log, (c) => c.t === 'key' && c.k === 't' && JSON.stringify(c.mods) === '["ctrl","alt"]');
    await page.locator('[data-combo="super"]').click();
    await waitForCommand(log, (c) => c.t === 'key' && c.k === 'super' && !c.mods);
    await page.close();
  }
});

test('copied text shows its arrival at 390 px and is copied on the device within the tap, on plain http', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { port } = serve(t, { FIXTURE_CLIP: 'Copied on the computer: ünïcödé ✓' });
  const page = await linkedPage(t, await port, PHONE);
  assert.equal(await page.locator('#clip-button').isVisible(), false, 'no room for the clipboard button');
  await page.locator('#menu-badge').waitFor({ state: 'visible' });
  await page.click('#menu-button');
  assert.equal(await page.locator('#menu-clip-badge').isVisible(), true);
  await page.click('#menu-clip');
  assert.equal(await page.locator('#menu-badge').isVisible(), false, 'seen: the dots go');
  assert.equal(await page.inputValue('#clip-from'), 'Copied on the computer: ünïcödé ✓');
  // What the browser copies: the copy command's event carries the selection.
  await page.evaluate(() => {
    document.addEventListener('copy', () => {
      const field = document.getElementById('clip-from');
      window.copied = field.value.slice(field.selectionStart, field.selectionEnd);
    });
  });
  await page.click('#clip-copy');
  await page.waitForFunction(() => document.getElementById('toast').textContent === 'Copied.');
  assert.equal(await page.evaluate(() => window.copied), 'Copied on the computer: ünïcödé ✓');
});

test('the screen stays on while the screen is shown: on plain http a muted video loop holds it', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { port } = serve(t);
  const page = await linkedPage(t, await port, TABLET);
  assert.equal(await page.evaluate(() => 'wakeLock' in navigator), false, 'no wake lock on an insecure page');
  assert.equal(await page.evaluate(() => window.halvekStats.awake), '');
  await page.click('[data-mode="screen"]');
  await page.waitForFunction(() => window.halvekStats.awake === 'video');
  const playing = () => page.evaluate(() => {
    const v = document.getElementById('awake-video');
    return { paused: v.paused, muted: v.muted, loop: v.loop, time: v.currentTime };
  });
  const first = await playing();
  assert.deepEqual([first.paused, first.muted, first.loop], [false, true, true]);
  await waitUntil(async () => (await playing()).time > first.time, { what: 'the video moving on' });
  await page.click('[data-mode="trackpad"]');
  await page.waitForFunction(() => window.halvekStats.awake === '' && document.getElementById('awake-video').paused);
});

test('a computer text field brings the keyboard bar only where it leaves room, never over a full-screen picture', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { log, port } = serve(t, { FIXTURE_SCREEN_SIDE: '1' });
  // A phone held sideways: the bar would take much of the picture; the keyboard button asks instead.
  const page = await linkedPage(t, await port, { ...PHONE, width: 844, height: 390 });
  await page.click('[data-mode="screen"]');
  await page.waitForFunction(() => document.getElementById('keyboard-button').classList.contains('asks'));
  assert.equal(await page.locator('#keyboard-bar').isHidden(), true);
  await page.click('#keyboard-button');
  await page.locator('#keyboard-bar').waitFor();
  await page.close();
  // On a tablet there is room; over a full-screen picture the bar stays away all the same.
  const tablet = await linkedPage(t, await port, TABLET);
  await tablet.click('[data-mode="screen"]');
  await tablet.locator('#keyboard-bar').waitFor();
  await tablet.click('#keyboard-button');
  await tablet.click('#full-button');
  const clicks = bridgeCommands(log).filter((c) => c.t === 'click').length;
  // A tap in the computer's text field: it takes the focus again.
  await tablet.locator('#viewport').tap({ position: { x: 500, y: 600 } });
  await waitForCommand(log, () => bridgeCommands(log).filter((c) => c.t === 'click').length > clicks);
  await tablet.waitForFunction(() => document.getElementById('keyboard-button').classList.contains('asks'));
  assert.equal(await tablet.locator('#keyboard-bar').isHidden(), true);
  assert.equal(await tablet.locator('.top-bar').isVisible(), true, 'the bar with the keyboard button comes for a while');
});

test('Extend where no extra screen can be made: the page says so where it stays, and shows the screen', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { log, port } = serve(t, { FIXTURE_NO_VIRTUAL: '1' });
  const page = await linkedPage(t, await port, TABLET);
  await page.click('[data-mode="extend"]');
  await waitForCommand(log, (c) => c.t === 'fit' && c.exact === true);
  await page.waitForFunction(() => document.querySelector('[data-mode="screen"]').getAttribute('aria-pressed') === 'true');
  assert.equal(await page.locator('#extend-note').isVisible(), true);
  assert.match(await page.locator('#extend-note').textContent(), /could not make an extra screen/);
  assert.equal(await page.locator('.top-bar').isVisible(), true, 'the bar is back');
  // The computer gives back its displays: the server asks for no fit any more.
  await waitForCommand(log, (c) => c.t === 'fit' && c.aspect === 0);
  assert.equal(await page.locator('#extend-note').isVisible(), true, 'it stays until read');
  await page.click('#extend-note-close');
  assert.equal(await page.locator('#extend-note').isVisible(), false);
});

test('the curtain: switched on the device while it shows the screen, and for every device from Halvek', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { log, port } = serve(t);
  const page = await linkedPage(t, await port, PHONE);
  const curtains = () => bridgeCommands(log).filter((c) => c.t === 'curtain').map((c) => c.on);
  await page.click('#menu-button');
  assert.equal(await page.locator('#curtain-switch').isVisible(), false, 'not on the trackpad');
  await page.click('#menu-sheet [data-close]');
  await page.click('[data-mode="screen"]');
  await page.click('#menu-button');
  await page.click('#curtain-switch');
  await waitForCommand(log, (c) => c.t === 'curtain' && c.on === true);
  assert.equal((await request(await port, 'state')).json.curtain, true);
  await page.screenshot({ path: path.join(OUT, 'phone-curtain.png'), animations: 'disabled' });
  await page.click('#curtain-switch');
  await waitForCommand(log, (c) => c.t === 'curtain' && c.on === false);

  // Halvek switches it on for everyone: the device's switch shows it, and cannot take it down.
  await request(await port, 'set', { body: { curtain: true } });
  await waitForCommand(log, () => curtains().length === 3 && curtains()[2] === true);
  await page.waitForFunction(() => document.getElementById('curtain-switch').checked && document.getElementById('curtain-switch').disabled);
  assert.match(await page.locator('#curtain-line').textContent(), /Switched on in Halvek/);
  // A reconnection puts up what the device asked for: it is kept on the device.
  await request(await port, 'set', { body: { curtain: false } });
  await waitForCommand(log, () => curtains().length === 4);
  await page.waitForFunction(() => !document.getElementById('curtain-switch').disabled);
  await page.click('#curtain-switch');
  await waitForCommand(log, () => curtains().length === 5 && curtains()[4] === true);
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await waitForCommand(log, () => curtains().length >= 7 && curtains().at(-1) === true);
  assert.deepEqual(curtains(), [true, false, true, false, true, false, true]);
});

test('the launcher lists every installed application beside the open ones, and finds one by its name', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const { log, port } = serve(t, { FIXTURE_SCREEN_SIDE: '1' });
  const page = await linkedPage(t, await port, PHONE);
  await page.click('#apps-button');
  await page.waitForFunction(() => document.querySelectorAll('#apps-grid .app-tile').length === 2);
  await page.click('#apps-all-tab');
  await waitForCommand(log, (c) => c.t === 'allapps' && c.px === 64);
  await page.waitForFunction(() => document.querySelectorAll('#all-apps-grid .app-tile').length === 4);
  assert.equal(await page.locator('#apps-grid').isVisible(), false);
  await page.fill('#apps-search', 'ma');
  assert.deepEqual(await page.locator('#all-apps-grid .app-tile:visible .app-name').allTextContents(), ['Maps']);
  await page.fill('#apps-search', 'zzz');
  await page.locator('#all-apps-grid .no-match').waitFor();
  await page.fill('#apps-search', 'calc');
  await page.screenshot({ path: path.join(OUT, 'phone-all-apps.png'), animations: 'disabled' });
  await page.click('#all-apps-grid .app-tile:visible');
  await waitForCommand(log, (c) => c.t === 'open' && c.id === 'org.example.Calculator');
});
