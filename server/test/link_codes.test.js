// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { LinkCodes } = require('../lib/link_codes');
const { startServer, request } = require('./support/helpers');

function clock(start = 1_000_000) {
  let now = start;
  return { now: () => now, advance: (seconds) => { now += seconds * 1000; } };
}

test('a link code lasts its seconds, then a new one is issued', async (t) => {
  const time = clock();
  const { port } = await startServer(t, { now: time.now });
  const first = (await request(port, '/link-code')).json;
  assert.match(first.code, /^[2-9A-Z]{4}-[2-9A-Z]{4}$/);
  assert.equal(first.seconds, 300);

  time.advance(120.4);
  assert.deepEqual((await request(port, '/link-code')).json, { code: first.code, seconds: 179 });

  time.advance(179); // under a second left: gone
  const second = (await request(port, '/link-code')).json;
  assert.notEqual(second.code, first.code);
  assert.equal(second.seconds, 300);

  const fresh = (await request(port, '/link-code?fresh=1')).json;
  assert.notEqual(fresh.code, second.code);
  assert.equal(fresh.seconds, 300);

  assert.deepEqual((await request(port, '/link-code?end=1')).json, { ok: true });
  const afterEnd = (await request(port, '/link-code')).json;
  assert.notEqual(afterEnd.code, fresh.code);
});

test('a link code links once, only while it lasts, in any spelling', () => {
  const time = clock();
  const codes = new LinkCodes({ now: time.now });
  const { code } = codes.current();
  assert.equal(codes.use('WRONG-CODE'), false);
  assert.equal(codes.use(code.toLowerCase().replace('-', ' ')), true);
  assert.equal(codes.use(code), false, 'used up');

  const next = codes.current().code;
  assert.notEqual(next, code);
  time.advance(300);
  assert.equal(codes.use(next), false, 'expired');

  const ended = codes.current().code;
  codes.end();
  assert.equal(codes.use(ended), false, 'ended');
});
