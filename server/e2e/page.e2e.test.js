// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The page's own screens in a real browser, against the stand-in hostbridge: the link
// page's refusals and linking with a code; the keyboard and the display picker.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnServer, portOf, tempDir, request, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { waitForCommand, bridgeCommands } = require('../test/support/devices');
const { missingForDesktop, openDevice } = require('../test/support/desktop');

const missing = missingForDesktop();

test('the link page shows why linking failed, then links with a link code', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.locator('#link-view').waitFor();

  await page.fill('#pin-input', '12');
  await page.click('#link-button');
  assert.equal(await page.locator('#link-error').textContent(), 'The PIN has six digits.');
  await page.fill('#pin-input', '999999');
  await page.click('#link-button');
  await page.waitForFunction(() => /Wrong PIN/.test(document.getElementById('link-error').textContent));

  await page.click('#link-by-code');
  await page.fill('#code-input', 'ABCD-EFGH');
  await page.click('#link-button');
  await page.waitForFunction(() => /not valid/.test(document.getElementById('link-error').textContent));

  const { code } = (await request(port, '/link-code')).json;
  await page.fill('#code-input', code);
  await page.fill('#name-input', 'Coded phone');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await server.lines.waitFor('Paired with the link code: Coded phone');
  await server.lines.waitFor('Device connected: Coded phone');
  assert.equal(await page.locator('#host-name').textContent(), (await request(port, 'state')).json.name);
});

test('a phone\'s camera opens the page from Halvek\'s QR code, which links at once on plain http', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE });
  const port = await portOf(server.lines);
  const { code } = (await request(port, '/link-code')).json;
  const { page } = await openDevice(t, { args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
  const asked = [];
  page.on('request', (r) => asked.push(r.url()));
  await page.goto(`http://halvek.test:${port}/#code=${code}`);
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await server.lines.waitFor('Paired with the link code');
  assert.equal(await page.evaluate(() => location.href), `http://halvek.test:${port}/`, 'the code left the address bar');
  assert.ok(!asked.some((url) => url.includes(code)), 'the code never travelled in an address');
  assert.equal((await request(port, 'state')).json.devices.length, 1);
  // Used once: the same address again is refused, and the page says so.
  const second = await openDevice(t, { args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
  await second.page.goto(`http://halvek.test:${port}/#code=${code}`);
  await second.page.waitForFunction(() => /not valid/.test(document.getElementById('link-error').textContent));
});

test('in screen mode a computer text field raises the keyboard; the display picker and the launcher', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const server = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233', FIXTURE_LOG: log, FIXTURE_SCREEN_SIDE: '1' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 1180, height: 820, touch: true });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.fill('#pin-input', '112233');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  assert.equal(await page.locator('#keyboard-bar').isHidden(), true);

  await page.click('[data-mode="screen"]');
  await page.locator('#keyboard-bar').waitFor();
  await page.waitForFunction(() => document.activeElement === document.getElementById('type-input'));

  await page.click('#menu-button');
  const choices = page.locator('.display-choice');
  assert.deepEqual(await choices.allTextContents(), ['Built-in (main)1440 × 900', 'Projector1920 × 1080']);
  await choices.nth(1).click();
  await waitForCommand(log, (c) => c.t === 'stream' && c.on === true && c.d === 7);
  await page.click('#menu-button');
  assert.equal(await page.locator('.display-choice').nth(1).getAttribute('aria-pressed'), 'true');
  await page.click('#menu-sheet [data-close]');

  // The launcher: a tile per application, a quit button on the running one.
  await page.click('#apps-button');
  await page.waitForFunction(() => document.querySelectorAll('.app-tile').length === 2);
  assert.deepEqual(await page.locator('.app-tile .app-name').allTextContents(), ['Files', 'Text Editor']);
  assert.equal(await page.locator('.app-quit').count(), 1);
  await page.click('.app-quit');
  await waitForCommand(log, (c) => c.t === 'quit' && c.id === 'org.example.Editor');
  await page.click('.app-tile >> nth=0');
  await waitForCommand(log, (c) => c.t === 'open' && c.id === 'org.example.Files');
  assert.equal(await page.locator('#apps-sheet').isHidden(), true);
  // The toast that says so takes no touch: a tap where it shows reaches what is under it.
  await page.locator('#toast').waitFor();
  const toast = await page.locator('#toast').boundingBox();
  const under = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id, [toast.x + toast.width / 2, toast.y + toast.height / 2]);
  assert.notEqual(under, 'toast');
  assert.ok(toast.y < 820 / 3, 'the toast sits at the top, clear of the bottom controls');
});

test('pinching zooms the picture about the fingers, and taps then land on what is under them', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const server = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233', FIXTURE_LOG: log });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 1180, height: 820, touch: true });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.fill('#pin-input', '112233');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await page.click('[data-mode="screen"]');

  const touch = (type, list) => page.evaluate(([kind, points]) => {
    const viewport = document.getElementById('viewport');
    for (const [id, x, y] of points) {
      viewport.dispatchEvent(new PointerEvent(kind, { pointerId: id, clientX: x, clientY: y, pointerType: 'touch', isPrimary: id === 1, bubbles: true, cancelable: true }));
    }
  }, [type, list]);
  const box = await page.locator('#viewport').boundingBox();
  const picture = await page.locator('#screen-canvas').boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;
  let taps = 0;
  const tapAt = async (x, y) => {
    await touch('pointerdown', [[1, x, y]]);
    await touch('pointerup', [[1, x, y]]);
    taps += 1;
    await waitForCommand(log, () => bridgeCommands(log).filter((c) => c.t === 'click').length >= taps);
    return bridgeCommands(log).filter((c) => c.t === 'moveTo').at(-1);
  };

  const before = await tapAt(cx + 40, cy);
  // Fingers 100 px apart spread to 200 px: twice as large, about the point between them.
  await touch('pointerdown', [[1, cx - 50, cy], [2, cx + 50, cy]]);
  await touch('pointermove', [[1, cx - 100, cy], [2, cx + 100, cy]]);
  await touch('pointerup', [[1, cx - 100, cy], [2, cx + 100, cy]]);
  const zoomed = await page.locator('#screen-canvas').boundingBox();
  assert.ok(Math.abs(zoomed.width / picture.width - 2) < 0.01, `zoomed ${zoomed.width / picture.width} times`);

  const centre = await tapAt(cx, cy);
  const right = await tapAt(cx + 80, cy);
  const atCentre = (cx - picture.x) / picture.width;
  assert.ok(Math.abs(centre.x - atCentre) < 0.002, 'the point between the fingers stays put');
  // 80 px now cover what 40 px covered before the zoom.
  assert.ok(Math.abs(right.x - before.x) < 0.002, `${right.x} against ${before.x}`);
  assert.ok(Math.abs(right.y - before.y) < 0.002);
});

test('the keyboard row fits a phone, names the modifiers as this computer does and reaches every key', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const dir = tempDir(t);
  const log = path.join(dir, 'bridge.log');
  const server = spawnServer(t, { OSTRANE_DATA: dir, OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233', FIXTURE_LOG: log });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.fill('#pin-input', '112233');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await page.click('#keyboard-button');
  await page.locator('#keyboard-bar').waitFor();

  const expected = process.platform === 'darwin' ? ['⌃', '⌥', '⌘', '⇧'] : ['Ctrl', 'Alt', 'Super', 'Shift'];
  assert.deepEqual(await page.locator('.mod-keys .key').allTextContents(), expected);
  const keys = await page.locator('.key-row [data-key]').evaluateAll((els) => els.map((e) => e.dataset.key));
  for (const k of ['escape', 'tab', 'left', 'up', 'down', 'right', 'home', 'end', 'pageup', 'pagedown', 'forwarddelete', 'f1', 'f12']) {
    assert.ok(keys.includes(k), `the row has ${k}`);
  }
  // Nothing sticks out of a 390-point screen: the modifiers stay, the rest scrolls.
  const row = await page.locator('.key-row').boundingBox();
  assert.ok(row.x >= 0 && row.x + row.width <= 390, JSON.stringify(row));
  const mods = await page.locator('.mod-keys').boundingBox();
  assert.ok(mods.x + mods.width < 390 / 2 + 30, 'the modifiers leave room for the keys');

  await page.locator('.mod-keys .key').nth(2).click();
  const f12 = page.locator('.more-keys [data-key="f12"]');
  await f12.scrollIntoViewIfNeeded();
  await f12.click();
  const third = process.platform === 'darwin' ? 'cmd' : 'super';
  await waitForCommand(log, (c) => c.t === 'key' && c.k === 'f12' && JSON.stringify(c.mods) === JSON.stringify([third]));
  assert.deepEqual(await page.locator('.mod-keys .key[aria-pressed="true"]').count(), 0, 'a modifier holds for one key');
});

test('the link page counts a refusal\'s wait down, offers no PIN-like hint, and follows the light or dark appearance', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await page.emulateMedia({ colorScheme: 'light' });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.locator('#link-view').waitFor();
  assert.doesNotMatch(await page.getAttribute('#pin-input', 'placeholder'), /^\s*\d{4,}\s*$/);
  const light = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  await page.emulateMedia({ colorScheme: 'dark' });
  const dark = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.notEqual(light, dark);
  assert.equal(light, 'rgb(243, 245, 247)');

  for (let i = 0; i < 5; i++) {
    await page.fill('#pin-input', '999999');
    await page.click('#link-button');
    await page.waitForFunction(() => /Wrong PIN/.test(document.getElementById('link-error').textContent) && !document.getElementById('link-button').disabled);
    await page.evaluate(() => { document.getElementById('link-error').textContent = ''; });
  }
  await page.fill('#pin-input', '112233');
  await page.click('#link-button');
  await page.waitForFunction(() => /Try again in \d+ seconds/.test(document.getElementById('link-error').textContent));
  const first = Number((await page.locator('#link-error').textContent()).match(/in (\d+)/)[1]);
  assert.equal(await page.locator('#link-button').isDisabled(), true, 'no tries while the computer refuses them');
  await page.waitForFunction((n) => Number((document.getElementById('link-error').textContent.match(/in (\d+)/) || [])[1]) < n, first);
});

test('sound on this device and the computer\'s Mute key look different', { skip: missing || false, timeout: 30_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  await page.goto(`http://127.0.0.1:${port}/`);
  const shapes = await page.evaluate(() => ['#sound-button', '[data-media="mute"]'].map((s) => document.querySelector(s).querySelector('svg').innerHTML));
  assert.notEqual(shapes[0], shapes[1]);
});

test('the page speaks the browser\'s language: German words on the link page, the keyboard row and in messages', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '112233' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true, args: ['--lang=de-DE', '--accept-lang=de-DE,de'] });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.locator('#link-view').waitFor();
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
  assert.equal((await page.locator('#link-button').textContent()).trim(), 'Verbinden');
  assert.equal(await page.getAttribute('#pin-input', 'placeholder'), '6 Ziffern');
  await page.fill('#pin-input', '999999');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('link-error').textContent === 'Falsche PIN. Prüfe die PIN auf dem Computer.');
  await page.fill('#pin-input', '112233');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await page.click('#keyboard-button');
  const expected = process.platform === 'darwin' ? ['⌃', '⌥', '⌘', '⇧'] : ['Strg', 'Alt', 'Super', 'Umschalt'];
  assert.deepEqual(await page.locator('.mod-keys .key').allTextContents(), expected);
  assert.equal((await page.locator('[data-mode="screen"] span').textContent()).trim(), 'Bildschirm');
});

test('a bare close code from someone on the way does not make the page forget its key; the computer\'s signed refusal does', { skip: missing || false, timeout: 90_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '445566' });
  const port = await portOf(server.lines);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true });
  let cut = 0; // welcomes still to be cut off
  await page.routeWebSocket(/\/api\/ws$/, (ws) => {
    const computer = ws.connectToServer();
    ws.onMessage((m) => computer.send(m));
    computer.onMessage((m) => {
      // As if the computer had removed the device, with the code and words it uses, but unsigned.
      if (cut > 0 && typeof m === 'string' && m.includes('"welcome"')) {
        cut -= 1;
        ws.close({ code: 4003, reason: 'This device was removed on the computer. Link it again.' });
        computer.close();
        return;
      }
      ws.send(m);
    });
  });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.locator('#link-view').waitFor();
  cut = 1;
  await page.fill('#pin-input', '445566');
  await page.fill('#name-input', 'Kept phone');
  await page.click('#link-button');
  // Told, kept linked, and connected again on the next try.
  await page.waitForFunction(() => /did not confirm/.test(document.body.textContent));
  assert.ok(await page.evaluate(() => localStorage.getItem('halvek.link')), 'the key is kept');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'), null, { timeout: 30_000 });
  assert.equal(cut, 0);

  // The computer's own refusal, signed for this connection: the key goes.
  const id = (await request(port, 'state')).json.devices[0].id;
  assert.equal((await request(port, 'device', { body: { id, do: 'remove' } })).status, 200);
  await page.locator('#link-view').waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem('halvek.link')), null);
});
