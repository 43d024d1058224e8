// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Through a rendezvous: the page comes over https from the rendezvous's address for this
// computer, links by the code in its address (the QR code's form), and shows the X screen
// as WebRTC video; a tap moves the X pointer. The rendezvous runs here on loopback with a
// certificate of the test's own CA, which Chromium and the server are told to trust.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnServer, portOf, tempDir, request } = require('../test/support/helpers');
const {
  BUILD_DIR, missingForDesktop, missingPart, hostbridgePath, waitUntil, startXvfb, startClient, openDevice,
} = require('../test/support/desktop');

const missing = missingForDesktop() || missingPart('stream') || missingPart('input');
const RENDEZVOUS = path.resolve(__dirname, '..', '..', 'rendezvous');
const ANIMATE = process.env.HALVEK_X_ANIMATE || path.join(BUILD_DIR, 'bridge', 'tests', 'tools', 'x_animate');

test('through a rendezvous the page is served over https, links by its code and shows the X screen', { skip: missing || false, timeout: 120_000 }, async (t) => {
  const { makeTestCa } = require(path.join(RENDEZVOUS, 'test', 'support', 'test_ca'));
  const { startRendezvous } = require(path.join(RENDEZVOUS, 'test', 'support', 'rendezvous'));
  const ca = makeTestCa(t);
  const rv = await startRendezvous(t, ca);
  const x = await startXvfb(t);
  await x.run('xsetroot', ['-solid', '#2f5d7c']);
  const server = spawnServer(t, {
    OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: hostbridgePath(), DISPLAY: x.display, HOSTBRIDGE_BACKEND: 'x11', HELPER_NO_PROMPT: '1',
    NODE_EXTRA_CA_CERTS: ca.ca,
  });
  const port = await portOf(server.lines);
  assert.equal((await request(port, 'set', { body: { rendezvous: rv.url } })).json.ok, true);
  const state = await waitUntil(async () => {
    const s = (await request(port, 'state')).json;
    return s.remote.online === 1 ? s : null;
  }, { what: 'the computer online at the rendezvous' });
  await server.lines.waitFor('Reachable over the internet at ');
  const code = (await request(port, '/link-code')).json.code;
  startClient(t, x, ANIMATE, ['30']);

  const { page } = await openDevice(t, { width: 1440, height: 900, touch: true, args: [`--ignore-certificate-errors-spki-list=${ca.spki}`] });
  await page.goto(`${state.page}#code=${code}`);
  assert.equal(await page.evaluate(() => location.protocol), 'https:');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'), null, { timeout: 30_000 });
  assert.equal(await page.evaluate(() => location.hash), '', 'the code leaves the address bar');
  const client = (await request(port, 'state')).json.clients[0];
  assert.equal(client.from, 'internet');
  // On this secure page the key is WebCrypto's, not readable bytes: kept in IndexedDB, nothing in localStorage.
  const kept = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('halvek');
    open.onsuccess = () => {
      const all = open.result.transaction('links').objectStore('links').getAll();
      all.onsuccess = () => resolve(all.result.map((r) => ({ type: r.privateKey.type, extractable: r.privateKey.extractable, algorithm: r.privateKey.algorithm.name, key: r.key })));
    };
  }));
  assert.deepEqual(kept, [{ type: 'private', extractable: false, algorithm: 'Ed25519', key: undefined }]);
  assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('halvek.link'))), []);

  // Loaded again, the page connects with the kept key.
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'), null, { timeout: 30_000 });

  await page.click('[data-mode="screen"]');
  const s = await waitUntil(async () => {
    const now = await page.evaluate(() => ({ ...window.halvekStats }));
    return now.rtc === 'connected' && now.decoded >= 20 ? now : null;
  }, { what: 'pictures shown from the peer connection', timeoutMs: 60_000 });
  assert.deepEqual([s.width, s.height, s.fallback], [x.width, x.height, '']);

  const box = await page.locator('#screen-video').boundingBox();
  await page.touchscreen.tap(box.x + box.width * 0.25, box.y + box.height * 0.75);
  const want = { x: 0.25 * (x.width - 1), y: 0.75 * (x.height - 1) };
  await waitUntil(async () => {
    const match = /x:(\d+) y:(\d+)/.exec((await x.run('xdotool', ['getmouselocation'])).stdout);
    return match && Math.abs(Number(match[1]) - want.x) <= 3 && Math.abs(Number(match[2]) - want.y) <= 3;
  }, { what: `the pointer near ${want.x},${want.y}` });
});
