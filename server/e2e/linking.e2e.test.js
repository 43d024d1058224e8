'use strict';
// The link page in a real browser: refusals shown as the server words them, and
// linking with a link code.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnServer, portOf, tempDir, request, FIXTURE_BRIDGE } = require('../test/support/helpers');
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
