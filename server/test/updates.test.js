// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { once } = require('node:events');
const { Updates, compareVersions } = require('../lib/updates');
const { Output } = require('../lib/output');
const { startServer, request } = require('./support/helpers');

function feedReply(body, ok = true) {
  return async () => ({ ok, json: async () => body });
}

test('only a newer version with a web address is an update, and it is told once', async () => {
  const cases = [
    [{ version: '1.3.0', url: 'https://example.org/Halvek-1.3.0.zip' }, 'Update available: 1.3.0 (https://example.org/Halvek-1.3.0.zip)'],
    [{ version: '1.2.0', url: 'https://example.org/a.zip' }, null],
    [{ version: '1.1.9', url: 'https://example.org/a.zip' }, null],
    [{ version: '1.10', url: 'javascript:alert(1)' }, null],
    [{ version: '1.10', url: 'file:///etc/passwd' }, null],
    [{ version: 2, url: 'https://example.org/a.zip' }, null],
    [{ url: 'https://example.org/a.zip' }, null],
  ];
  for (const [doc, line] of cases) {
    const lines = [];
    const updates = new Updates({ feed: 'http://feed', version: '1.2.0', output: new Output((l) => lines.push(l)), fetch: feedReply(doc) });
    await updates.check();
    assert.deepEqual(lines, line ? [line] : [], JSON.stringify(doc));
    assert.equal(updates.update === null, line === null);
    await updates.check();
    assert.equal(lines.length, line ? 1 : 0, 'told once');
  }
  const failing = new Updates({ feed: 'http://feed', version: '1.0', output: new Output(() => assert.fail()), fetch: async () => { throw new Error('offline'); } });
  await failing.check();
  assert.equal(failing.update, null);
  assert.equal(compareVersions('1.10.0', '1.9.9'), 1);
  assert.equal(compareVersions('2.0', '2.0.0'), 0);
});

test('an update from the feed reaches the state document', async (t) => {
  const feed = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify({ version: '2.0.0', url: 'https://example.org/Halvek-2.0.0.zip' }));
  });
  feed.listen(0, '127.0.0.1');
  await once(feed, 'listening');
  t.after(() => feed.close());
  const { port, lines } = await startServer(t, { env: { OSTRANE_UPDATE_FEED: `http://127.0.0.1:${feed.address().port}/latest.json` } });
  await lines.waitFor('Update available: 2.0.0');
  const { json } = await request(port, 'state');
  assert.deepEqual(json.update, { version: '2.0.0', url: 'https://example.org/Halvek-2.0.0.zip' });
  assert.equal(json.version, '1.0.0');
});
