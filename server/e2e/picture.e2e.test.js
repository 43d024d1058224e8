// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The picture's own controls against the real chain on Xvfb, on plain http: the statistics
// over the picture (decoding time, dropped pictures, bit rate, the path) and the quality
// choice kept on the device, which the server applies to this device's stream.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnServer, portOf, tempDir } = require('../test/support/helpers');
const {
  BUILD_DIR, missingForDesktop, missingPart, hostbridgePath, waitUntil, startXvfb, startClient, openDevice,
} = require('../test/support/desktop');

const missing = missingForDesktop() || missingPart('stream');
const PIN = '246801';
const OUT = path.join(BUILD_DIR, 'screenshots');
const ANIMATE = process.env.HALVEK_X_ANIMATE || path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_animate');

test('the statistics show decoding, dropped pictures, bit rate and the path; the quality choice narrows this device\'s stream', { skip: missing || false, timeout: 120_000 }, async (t) => {
  fs.mkdirSync(OUT, { recursive: true });
  const x = await startXvfb(t, { width: 1920, height: 1080 });
  await x.run('xsetroot', ['-solid', '#35607e']);
  // Something that moves, so pictures keep coming.
  if (fs.existsSync(ANIMATE)) startClient(t, x, ANIMATE, []);
  else startClient(t, x, 'xclock', ['-update', '1']);
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: hostbridgePath(), OSTRANE_PIN: PIN,
    DISPLAY: x.display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
  });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 1024, height: 1366, scale: 2, touch: true, mobile: true, args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
  await page.goto(`http://halvek.test:${port}/`);
  await page.fill('#pin-input', PIN);
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await page.click('[data-mode="screen"]');
  await page.waitForFunction(() => window.halvekStats.rtc === 'connected' && window.halvekStats.decoded > 5, null, { timeout: 30_000 });
  const before = await page.evaluate(() => window.halvekStats.width);
  assert.ok(before > 1280, `the automatic stream is ${before} wide`);

  await page.click('#menu-button');
  await page.check('#stats-switch');
  await page.selectOption('#quality-choice', 'low');
  await page.click('#menu-sheet [data-close]');
  // Kept on the device, and applied to its stream: at most 1280 wide.
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('halvek.picture'))).quality, 'low');
  await page.waitForFunction(() => window.halvekStats.width > 0 && window.halvekStats.width <= 1280, null, { timeout: 20_000 });
  const shown = await waitUntil(() => page.evaluate(() => {
    const s = window.halvekStats.shown;
    return s && /ms$/.test(s.Decoding) && /Mbit\/s$/.test(s['Bit rate']) && s.Path === 'Local network' ? s : null;
  }), { what: 'the statistics filled in', timeoutMs: 20_000 });
  assert.match(shown.Dropped, /^\d+$/);
  assert.match(shown.Picture, /^\d+ × \d+$/);
  assert.ok(Number(shown.Picture.split(' ')[0]) <= 1280, shown.Picture);
  assert.ok(Number(shown.Decoding.split(' ')[0]) >= 0);
  assert.equal(await page.locator('#stats-panel').isVisible(), true);
  await page.screenshot({ path: path.join(OUT, 'tablet-statistics.png'), animations: 'disabled' });

  // A reload keeps the choices.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  assert.equal(await page.locator('#stats-panel').isVisible(), true);
  assert.equal(await page.inputValue('#quality-choice'), 'low');
});
