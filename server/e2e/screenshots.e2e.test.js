// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Screenshots of the three modes on a phone and on a tablet, against the real
// chain on Xvfb, for people to look at: build/screenshots/<device>-<mode>.png.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnServer, portOf, tempDir } = require('../test/support/helpers');
const {
  BUILD_DIR, missingForDesktop, missingPart, hostbridgePath, waitUntil, startXvfb, startClient, openDevice,
} = require('../test/support/desktop');

const missing = missingForDesktop() || missingPart('stream');
const PIN = '864200';
const OUT = path.join(BUILD_DIR, 'screenshots');
const DEVICES = [
  { name: 'phone', width: 390, height: 844, scale: 3, mobile: true },
  { name: 'tablet', width: 1180, height: 820, scale: 2, mobile: false },
];

test('screenshots of the three modes on a phone and a tablet', { skip: missing || false, timeout: 150_000 }, async (t) => {
  fs.mkdirSync(OUT, { recursive: true });
  // The folder is shared with the settings window's screenshots: only this test's own go.
  for (const file of fs.readdirSync(OUT)) {
    if (DEVICES.some((d) => file.startsWith(`${d.name}-`) && file.endsWith('.png'))) fs.rmSync(path.join(OUT, file));
  }
  const x = await startXvfb(t, { width: 1440, height: 900 });
  await x.run('xsetroot', ['-solid', '#35607e']);
  startClient(t, x, 'xmessage', ['-center', '-buttons', 'Close,Open',
    'Halvek\n\nThis is the computer\'s own desktop, seen from the device.']);
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: hostbridgePath(), OSTRANE_PIN: PIN,
    DISPLAY: x.display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
  });
  const port = await portOf(server.lines);

  for (const device of DEVICES) {
    const { page } = await openDevice(t, { ...device, touch: true });
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.locator('#link-view').waitFor();
    await page.fill('#name-input', `Test ${device.name}`);
    await page.screenshot({ path: path.join(OUT, `${device.name}-link.png`), animations: 'disabled' });
    await page.fill('#pin-input', PIN);
    await page.click('#link-button');
    await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
    await page.screenshot({ path: path.join(OUT, `${device.name}-trackpad.png`), animations: 'disabled' });

    for (const mode of ['screen', 'extend']) {
      if (mode === 'extend') {
        // The bar hides in the extra screen; show it for the picture.
        await page.click('[data-mode="extend"]');
      } else {
        await page.click(`[data-mode="${mode}"]`);
      }
      if (mode === 'extend') await page.locator('#extend-note').waitFor();
      await page.evaluate(() => { window.halvekStats.decoded = 0; });
      await waitUntil(() => page.evaluate(() => window.halvekStats.decoded >= 1), { what: `a picture in ${mode} mode` });
      await page.waitForFunction(() => document.getElementById('screen-wait').hidden);
      await page.screenshot({ path: path.join(OUT, `${device.name}-${mode}.png`), animations: 'disabled' });
      if (mode === 'screen') {
        await page.click('#keyboard-button');
        await page.screenshot({ path: path.join(OUT, `${device.name}-screen-keyboard.png`), animations: 'disabled' });
        await page.click('#keyboard-button');
      }
    }
    // Xvfb has no spare output: the page went back to Screen mode and says so over the picture.
    assert.equal(await page.locator('#extend-note').isVisible(), true, 'no extra screen on Xvfb, and the page says so');
    await page.click('[data-mode="trackpad"]');
    await page.click('#apps-button');
    await page.locator('#apps-sheet').waitFor();
    await page.waitForFunction(() => !/Loading/.test(document.getElementById('apps-grid').textContent));
    await page.evaluate(() => { document.getElementById('toast').hidden = true; });
    await page.screenshot({ path: path.join(OUT, `${device.name}-apps.png`), animations: 'disabled' });
    await page.click('#apps-sheet [data-close]');
    await page.click('#menu-button');
    await page.click('#menu-clip');
    await page.fill('#clip-to', 'A note to paste on the computer');
    await page.screenshot({ path: path.join(OUT, `${device.name}-clipboard.png`), animations: 'disabled' });
    await page.click('#clip-sheet [data-close]');
    await page.click('#menu-button');
    await page.screenshot({ path: path.join(OUT, `${device.name}-menu.png`), animations: 'disabled' });
  }
  for (const device of DEVICES) {
    for (const mode of ['trackpad', 'screen', 'extend']) {
      assert.ok(fs.statSync(path.join(OUT, `${device.name}-${mode}.png`)).size > 5000, `${device.name}-${mode}.png`);
    }
  }
});

test('full screen on a phone held sideways and upright: the picture takes the display, the bar comes on request and goes by itself', { skip: missing || false, timeout: 120_000 }, async (t) => {
  fs.mkdirSync(OUT, { recursive: true });
  const x = await startXvfb(t, { width: 1440, height: 900 });
  await x.run('xsetroot', ['-solid', '#35607e']);
  startClient(t, x, 'xmessage', ['-center', 'Halvek\n\nThe computer\'s desktop, full screen on the phone.']);
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: hostbridgePath(), OSTRANE_PIN: PIN,
    DISPLAY: x.display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
  });
  const port = await portOf(server.lines);
  for (const [name, width, height] of [['landscape', 844, 390], ['portrait', 390, 844]]) {
    const { page } = await openDevice(t, { width, height, scale: 3, mobile: true, touch: true, args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
    await page.goto(`http://halvek.test:${port}/`);
    await page.fill('#pin-input', PIN);
    await page.click('#link-button');
    await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
    await page.click('[data-mode="screen"]');
    await waitUntil(() => page.evaluate(() => window.halvekStats.decoded >= 1), { what: 'a picture' });
    await page.waitForFunction(() => document.getElementById('screen-wait').hidden);
    const before = await page.locator('#picture').boundingBox();
    await page.click('#full-button');
    assert.equal(await page.locator('.top-bar').isVisible(), false, 'the bar goes');
    // The picture grows to the whole width (sideways) or the whole display's width (upright).
    const fitted = await waitUntil(async () => {
      const box = await page.locator('#picture').boundingBox();
      return box && (box.width > before.width + 1 || box.height > before.height + 1 || Math.abs(box.width - width) < 2) ? box : null;
    }, { what: 'the picture grown' });
    const ratio = 1440 / 900;
    const limit = Math.min(width, height * ratio);
    assert.ok(fitted.width >= limit - 2, `${name}: ${fitted.width} px wide of ${limit} possible`);
    // A tap puts the computer's pointer there; it is drawn large enough to see.
    await page.locator('#viewport').tap({ position: { x: width / 2, y: height / 2 } });
    await page.locator('#cursor').waitFor({ state: 'visible', timeout: 10_000 });
    const cursor = await page.locator('#cursor').boundingBox();
    assert.ok(cursor.height >= 15.9, `${name}: the pointer is ${cursor.height} px tall`);
    await page.screenshot({ path: path.join(OUT, `phone-${name}-full.png`), animations: 'disabled' });
    await page.click('#extend-menu');
    assert.equal(await page.locator('.top-bar').isVisible(), true, 'the bar comes on request');
    await page.screenshot({ path: path.join(OUT, `phone-${name}-full-bar.png`), animations: 'disabled' });
    await page.waitForFunction(() => !document.body.classList.contains('bar-shown'), null, { timeout: 8000 });
    assert.equal(await page.locator('.top-bar').isVisible(), false, 'and goes by itself');
    await page.click('#full-button');
    assert.equal(await page.locator('.top-bar').isVisible(), true, 'leaving full screen brings the bar back');
  }
});
