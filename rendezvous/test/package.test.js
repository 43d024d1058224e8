// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The Debian package of the rendezvous: built, unpacked, and its own files run as the
// installed service would run them (no source tree behind them).
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const https = require('node:https');
const { execFileSync, spawn } = require('node:child_process');
const { makeTestCa } = require('./support/test_ca');
const { freePort, until, linkCrypto } = require('./support/rendezvous');
const { RendezvousLink } = require('../../server/lib/remote/rendezvous_link');

const ROOT = path.resolve(__dirname, '..', '..');

test('the package holds the service, its unit, a sample configuration and coturn\'s, and what it installs runs', { timeout: 180_000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-rendezvous-package-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const deb = execFileSync(path.join(ROOT, 'scripts', 'package-rendezvous'), { env: { ...process.env, PACKAGE_DIR: dir }, stdio: ['ignore', 'pipe', 'ignore'] }).toString().trim();
  const field = (name) => execFileSync('dpkg-deb', ['-f', deb, name]).toString().trim();
  assert.equal(field('Package'), 'halvek-rendezvous');
  assert.equal(field('Architecture'), 'all');
  assert.match(field('Depends'), /nodejs \(>= 18\)/);
  const files = execFileSync('dpkg-deb', ['-c', deb]).toString();
  for (const file of ['./lib/systemd/system/halvek-rendezvous.service', './etc/halvek-rendezvous/config.json',
    './usr/share/doc/halvek-rendezvous/examples/turnserver.conf', './usr/bin/halvek-rendezvous', './usr/share/halvek-rendezvous/server/web/index.html']) {
    assert.ok(files.includes(file), `${file} in the package`);
  }
  assert.ok(!files.includes('/test/'), 'no tests in the package');

  const root = path.join(dir, 'root');
  execFileSync('dpkg-deb', ['-x', deb, root]);
  assert.match(fs.readFileSync(path.join(root, 'usr/share/doc/halvek-rendezvous/examples/turnserver.conf'), 'utf8'), /denied-peer-ip=10\.0\.0\.0-10\.255\.255\.255/);
  const service = path.join(root, 'usr', 'share', 'halvek-rendezvous', 'bin', 'halvek-rendezvous.js');
  const env = { ...process.env };
  delete env.HALVEK_SERVER_ROOT;

  // A mistaken configuration: a sentence naming the key, and status 2.
  const bad = path.join(dir, 'bad.json');
  fs.writeFileSync(bad, JSON.stringify({ publicUrl: 'http://x' }));
  const refused = spawn(process.execPath, [service, bad], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  refused.stderr.on('data', (d) => { said += d; });
  const status = await new Promise((resolve) => refused.on('exit', resolve));
  assert.equal(status, 2);
  assert.match(said, /"publicUrl" must begin with https/);

  // The installed files serve the page and take a computer.
  const ca = makeTestCa(t);
  const port = await freePort();
  const config = path.join(dir, 'config.json');
  fs.writeFileSync(config, JSON.stringify({ publicUrl: `https://127.0.0.1:${port}`, port, host: '127.0.0.1', tls: { cert: ca.cert, key: ca.key } }));
  const child = spawn(process.execPath, [service, config], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { out += d; });
  t.after(() => child.kill('SIGKILL'));
  await until(() => /Rendezvous listening/.test(out), `the packaged rendezvous to start: ${out}`);
  const L = await linkCrypto;
  const keys = L.newSigningKey();
  const link = new RendezvousLink({
    address: `https://127.0.0.1:${port}`, L, keys: () => keys, accept: () => {}, request: async () => ({ status: 200, body: '{}' }),
    output: { line: () => {} }, tls: { ca: ca.caPem },
  });
  link.start();
  t.after(() => link.stop());
  await until(() => link.online, 'a computer online at the packaged rendezvous');
  const page = await new Promise((resolve, reject) => {
    https.get(`${link.page}`, { ca: ca.caPem }, (res) => {
      let text = '';
      res.on('data', (c) => { text += c; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    }).on('error', reject);
  });
  assert.equal(page.status, 200);
  assert.match(page.text, /\/app\/main.js/);
});
