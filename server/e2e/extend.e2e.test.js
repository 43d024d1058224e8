// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Extend on a real X desktop with spare outputs (Xorg with the dummy driver), from a phone
// and a tablet on plain http: the extra screen is made in the device's points, so a
// window shows on the device at about the size it has on an ordinary screen, and when the
// extra screen goes its windows come back onto the main one. And the curtain, which blacks
// the computer's own output (its gamma ramps) while the picture stays.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnServer, portOf, tempDir, request } = require('../test/support/helpers');
const {
  BUILD_DIR, missingForDesktop, missingForXorg, missingPart, hostbridgePath, waitUntil, startXorgDummy, startClient, openDevice,
} = require('../test/support/desktop');

const missing = missingForDesktop() || missingForXorg() || missingPart('stream');
const PIN = '975310';
const OUT = path.join(BUILD_DIR, 'screenshots');
const DEVICES = [
  { name: 'phone', width: 390, height: 844, scale: 3 },
  { name: 'tablet', width: 1024, height: 1366, scale: 2 },
];
const WINDOW = { w: 480, h: 240 };

// The monitors as `xrandr --listmonitors` reports them: name, size and place.
async function monitors(x) {
  const out = (await x.run('xrandr', ['--listmonitors'])).stdout;
  return [...out.matchAll(/^\s*\d+: \S+ (\d+)\/\d+x(\d+)\/\d+\+(-?\d+)\+(-?\d+)\s+(\S+)/gm)]
    .map((m) => ({ name: m[5], w: Number(m[1]), h: Number(m[2]), x: Number(m[3]), y: Number(m[4]) }));
}

async function geometry(x, id) {
  const out = (await x.run('xdotool', ['getwindowgeometry', '--shell', id])).stdout;
  const value = (key) => Number((new RegExp(`^${key}=(-?\\d+)`, 'm').exec(out) || [])[1]);
  return { x: value('X'), y: value('Y'), w: value('WIDTH'), h: value('HEIGHT') };
}

for (const device of DEVICES) {
  test(`Extend from a ${device.name}: an extra screen in its points, and no window stranded when it goes`, { skip: missing || false, timeout: 120_000 }, async (t) => {
    fs.mkdirSync(OUT, { recursive: true });
    const x = await startXorgDummy(t, { width: 1920, height: 1080 });
    await x.run('xsetroot', ['-solid', '#35607e']);
    startClient(t, x, 'xmessage', ['-name', 'halvek-window', '-geometry', `${WINDOW.w}x${WINDOW.h}+200+200`, 'An application window on the computer']);
    const id = await waitUntil(async () => (await x.run('xdotool', ['search', '--name', 'halvek-window'])).stdout.trim().split('\n')[0], { what: 'the window' });
    const server = spawnServer(t, {
      OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: hostbridgePath(), OSTRANE_PIN: PIN,
      DISPLAY: x.display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
    });
    const port = await portOf(server.lines);
    const { page } = await openDevice(t, { ...device, touch: true, mobile: true, args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
    await page.goto(`http://halvek.test:${port}/`);
    await page.fill('#pin-input', PIN);
    await page.click('#link-button');
    await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
    await page.click('[data-mode="extend"]');

    const extra = await waitUntil(async () => (await monitors(x)).find((m) => m.name !== 'DUMMY0'), { what: 'the extra screen', timeoutMs: 20_000 });
    const { innerWidth, innerHeight } = await page.evaluate(() => ({ innerWidth, innerHeight }));
    // In the device's points, never in its pixels, which would show everything at 1/scale.
    assert.ok(extra.w < innerWidth * device.scale * 0.75, `${extra.w} × ${extra.h} for ${innerWidth} × ${innerHeight} points`);
    assert.ok(Math.abs(extra.w / extra.h - innerWidth / innerHeight) < 0.02, 'the device\'s shape');

    // The window moves onto the extra screen; on the device it shows near its own size.
    await x.run('xdotool', ['windowmove', id, String(extra.x + 20), String(extra.y + 40)]);
    // Pictures of the extra screen: its shape.
    await waitUntil(() => page.evaluate((aspect) => {
      const s = window.halvekStats;
      return s.height > 0 && Math.abs(s.width / s.height - aspect) < 0.03;
    }, extra.w / extra.h), { what: 'pictures of the extra screen', timeoutMs: 20_000 });
    await page.waitForFunction(() => document.getElementById('screen-wait').hidden);
    const picture = await page.locator('#picture').boundingBox();
    const shown = (WINDOW.w * picture.width) / extra.w;
    assert.ok(Math.abs(shown - WINDOW.w) <= 0.2 * WINDOW.w, `a ${WINDOW.w}-pixel window shows ${shown.toFixed(0)} points wide on the ${device.name}`);
    await page.screenshot({ path: path.join(OUT, `${device.name}-extend-size.png`), animations: 'disabled' });

    // Turned: the extra screen takes the new shape, and so do the pictures.
    const turnedAt = Date.now();
    await page.setViewportSize({ width: device.height, height: device.width });
    await waitUntil(async () => (await monitors(x)).some((m) => m.name === extra.name && m.w > m.h), { what: 'the extra screen turned' });
    await waitUntil(() => page.evaluate(() => window.halvekStats.width > window.halvekStats.height), { what: 'pictures of the new shape', intervalMs: 20 });
    t.diagnostic(`a picture of the new shape ${Date.now() - turnedAt} ms after the turn`);
    await page.screenshot({ path: path.join(OUT, `${device.name}-extend-turned.png`), animations: 'disabled' });

    // Leaving Extend gives the screen back; the window is wholly on the main screen again.
    await page.click('#extend-menu');
    await page.click('[data-mode="trackpad"]');
    await waitUntil(async () => (await monitors(x)).length === 1, { what: 'the extra screen gone', timeoutMs: 20_000 });
    const back = await waitUntil(async () => {
      const g = await geometry(x, id);
      return g.x >= 0 && g.x + g.w <= 1920 && g.y >= 0 && g.y + g.h <= 1080 ? g : null;
    }, { what: 'the window back on the main screen' });
    assert.equal(back.w, WINDOW.w);
  });
}

// The brightness xrandr reads from an output's gamma ramps (0 when they are black).
async function brightness(x, output) {
  const out = (await x.run('xrandr', ['--verbose'])).stdout;
  const section = out.split(/\n(?=\S)/).find((part) => part.startsWith(`${output} `)) || '';
  return Number((/Brightness:\s*([\d.]+)/.exec(section) || [])[1]);
}

// The colour of the middle of the picture the page shows.
function middleColour(page) {
  return page.evaluate(() => {
    const video = document.getElementById('screen-video');
    const canvas = document.createElement('canvas');
    canvas.width = 16;
    canvas.height = 16;
    const g = canvas.getContext('2d');
    g.drawImage(video, video.videoWidth / 2 - 8, video.videoHeight / 2 - 8, 16, 16, 0, 0, 16, 16);
    return [...g.getImageData(8, 8, 1, 1).data.slice(0, 3)];
  });
}

test('the curtain from the page and from Halvek: the computer\'s own output goes black, the picture stays', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const x = await startXorgDummy(t, { width: 1920, height: 1080 });
  await x.run('xsetroot', ['-solid', '#35607e']);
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
  await page.waitForFunction(() => window.halvekStats.rtc === 'connected' && window.halvekStats.decoded > 2, null, { timeout: 30_000 });
  assert.ok(await brightness(x, 'DUMMY0') > 0.9);
  const before = await middleColour(page);

  await page.click('#menu-button');
  await page.click('#curtain-switch');
  await waitUntil(async () => (await brightness(x, 'DUMMY0')) === 0, { what: 'the home output black' });
  assert.equal((await request(port, 'state')).json.curtain, true);
  // The picture on the device is the desktop still, not the black.
  await page.evaluate(() => { window.halvekStats.decoded = 0; });
  await page.click('#menu-sheet [data-close]');
  await waitUntil(() => page.evaluate(() => window.halvekStats.decoded >= 2), { what: 'pictures behind the curtain' });
  const behind = await middleColour(page);
  assert.ok(behind.every((v, i) => Math.abs(v - before[i]) < 24), `${behind} against ${before}`);
  assert.ok(before.some((v) => v > 40), `the desktop's colour, not black: ${before}`);
  await page.screenshot({ path: path.join(OUT, 'tablet-curtain-picture.png'), animations: 'disabled' });
  await page.click('#menu-button');
  await page.click('#curtain-switch');
  await waitUntil(async () => (await brightness(x, 'DUMMY0')) > 0.9, { what: 'the home output lit again' });

  // From Halvek: the setting puts it up for the device that shows the screen.
  await request(port, 'set', { body: { curtain: true } });
  await waitUntil(async () => (await brightness(x, 'DUMMY0')) === 0, { what: 'the home output black by the setting' });
  await request(port, 'set', { body: { curtain: false } });
  await waitUntil(async () => (await brightness(x, 'DUMMY0')) > 0.9, { what: 'the home output lit again' });
});
