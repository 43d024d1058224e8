// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A dead connection is noticed and mended: with the network between page and computer cut,
// the page says so within a few seconds, greys the picture and clears its figures, and is
// back within about two seconds of the network's return.
const test = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const { spawnServer, portOf, tempDir, FIXTURE_BRIDGE } = require('../test/support/helpers');
const { missingForDesktop, openDevice, waitUntil } = require('../test/support/desktop');

const missing = missingForDesktop();

// A relay whose cut() swallows everything on the connections it has and refuses new ones,
// as a network that went away does; heal() lets new connections through again.
async function cuttableProxy(t, targetPort) {
  const sockets = new Set();
  let cut = false;
  const proxy = net.createServer((client) => {
    if (cut) {
      client.destroy();
      return;
    }
    const server = net.connect(targetPort, '127.0.0.1');
    const pair = { client, server, dead: false };
    sockets.add(pair);
    client.on('data', (d) => { if (!pair.dead) server.write(d); });
    server.on('data', (d) => { if (!pair.dead) client.write(d); });
    const end = () => { client.destroy(); server.destroy(); sockets.delete(pair); };
    for (const s of [client, server]) { s.on('close', end); s.on('error', end); }
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  t.after(() => new Promise((resolve) => {
    proxy.close(resolve);
    for (const { client, server } of sockets) { client.destroy(); server.destroy(); }
  }));
  return {
    port: proxy.address().port,
    cut() { cut = true; for (const pair of sockets) pair.dead = true; },
    heal() { cut = false; },
  };
}

test('a cut connection is shown within seconds and mended soon after the network returns', { skip: missing || false, timeout: 60_000 }, async (t) => {
  const server = spawnServer(t, { OSTRANE_DATA: tempDir(t), OSTRANE_HELPER: FIXTURE_BRIDGE, OSTRANE_PIN: '246810' });
  const port = await portOf(server.lines);
  const proxy = await cuttableProxy(t, port);
  const { page } = await openDevice(t, { width: 390, height: 844, touch: true, args: ['--host-resolver-rules=MAP halvek.test 127.0.0.1'] });
  await page.goto(`http://halvek.test:${proxy.port}/`);
  await page.fill('#pin-input', '246810');
  await page.click('#link-button');
  await page.waitForFunction(() => document.getElementById('status-dot').classList.contains('live'));
  await page.waitForFunction(() => /Network \d+ ms/.test(document.getElementById('latency-chip').textContent), null, { timeout: 10_000 });

  proxy.cut();
  const cutAt = Date.now();
  await page.waitForFunction(() => document.body.classList.contains('offline'), null, { timeout: 10_000 });
  const noticed = Date.now() - cutAt;
  assert.ok(noticed < 4500, `the page noticed the cut after ${noticed} ms`);
  assert.equal(await page.locator('#status-dot.live').count(), 0);
  assert.match(await page.locator('#banner').textContent(), /Reconnecting/);
  assert.equal(await page.locator('#latency-chip').textContent(), '—', 'no stale figures');

  await new Promise((resolve) => setTimeout(resolve, 6000 - (Date.now() - cutAt)));
  proxy.heal();
  const healedAt = Date.now();
  await waitUntil(() => page.evaluate(() => document.getElementById('status-dot').classList.contains('live')),
    { what: 'the page back after the network returned', timeoutMs: 10_000, intervalMs: 50 });
  const back = Date.now() - healedAt;
  assert.ok(back < 3000, `back ${back} ms after the network returned`);
  assert.equal(await page.evaluate(() => document.body.classList.contains('offline')), false);
});
