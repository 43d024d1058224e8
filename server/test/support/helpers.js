// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Shared by the server tests: temporary folders, the server in this process or as
// its own process, and requests to its control interface.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const childProcess = require('node:child_process');
const { once } = require('node:events');
const { Server } = require('../../lib/server');
const { readConfig } = require('../../lib/config');
const { Output, PERMISSION_LINES } = require('../../lib/output');

// Either of hostbridge's first permission lines.
const STATUS_LINE = new RegExp(`^(${[PERMISSION_LINES.axAllowed, PERMISSION_LINES.axMissing]
  .map((l) => l.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|')})`);

const SERVER_DIR = path.resolve(__dirname, '..', '..');
const FIXTURE_BRIDGE = path.join(__dirname, 'fixture_bridge.js');
const KEY = 'k'.repeat(64);

// The built hostbridge, or null when it is not built.
function builtHostbridge() {
  const candidate = process.env.HALVEK_HOSTBRIDGE || path.resolve(SERVER_DIR, '..', 'build', 'bridge', 'hostbridge');
  try {
    fs.accessSync(candidate, fs.constants.X_OK);
    return candidate;
  } catch {
    return null;
  }
}
const NOT_BUILT = 'hostbridge is not built: run `cmake -S . -B build && cmake --build build --target hostbridge` '
  + 'in the checkout, or set HALVEK_HOSTBRIDGE to its path';

function tempDir(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-server-'));
  const remove = () => fs.rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  t.after(() => {
    try {
      remove();
    } catch {
      // The test's server may still be writing there (its own stop comes later): the
      // folder goes when the test process ends.
      process.once('exit', remove);
    }
  });
  return dir;
}

class Lines {
  constructor() {
    this.all = [];
    this.waiters = [];
  }

  add(line) {
    this.all.push(line);
    this.waiters = this.waiters.filter((w) => {
      if (!w.test(line)) return true;
      w.resolve(line);
      return false;
    });
  }

  // The first line (already printed or still to come) that matches.
  waitFor(pattern, timeoutMs = 30_000) {
    const test = (line) => (typeof pattern === 'string' ? line.startsWith(pattern) : pattern.test(line));
    const seen = this.all.find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { test, resolve };
      this.waiters.push(waiter);
      setTimeout(() => {
        if (!this.waiters.includes(waiter)) return;
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no line matching ${pattern} in:\n${this.all.join('\n')}`));
      }, timeoutMs).unref();
    });
  }
}

// Stands in for the desktop actions around devices (locking, inhibitors), noting the calls.
class PresenceRecord {
  constructor() { this.calls = []; }
  start() {}
  stop() {}
  update() { this.calls.push(['update']); }
  connected(count) { this.calls.push(['connected', count]); }
  left(count) { this.calls.push(['left', count]); }
}

// A server in this process on an ephemeral port, stopped when the test ends.
async function startServer(t, {
  env = {}, now, interfaces, ownName = 'Test Computer', dataDir, fetch, timers, presence = new PresenceRecord(),
  hostbridgeOptions, waitForStatus = true, rendezvousTls,
} = {}) {
  const data = dataDir || tempDir(t);
  const logDir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-bridge-'));
  const fixtureLog = path.join(logDir, 'bridge.log');
  const config = readConfig({
    PORT: '0',
    OSTRANE_CONTROL: KEY,
    OSTRANE_DATA: data,
    OSTRANE_HELPER: FIXTURE_BRIDGE,
    OSTRANE_VERSION: '1.0.0',
    OSTRANE_HOST_NAMES: 'halvek.test',
    ...env,
  });
  const lines = new Lines();
  const server = new Server(config, {
    output: new Output((line) => lines.add(line)),
    now,
    ownName,
    interfaces: interfaces || { lo: [{ address: '127.0.0.1', family: 'IPv4', internal: true }] },
    helperEnv: { ...process.env, FIXTURE_LOG: fixtureLog, ...env },
    fetch,
    timers,
    presence,
    hostbridgeOptions,
    rendezvousTls,
  });
  t.after(async () => {
    await server.stop();
    fs.rmSync(logDir, { recursive: true, force: true });
    // Devices leaving while the server stops note when they were seen; the test's own
    // clean-up of the folder may have run before that.
    fs.rmSync(data, { recursive: true, force: true });
  });
  await server.start();
  // The stand-in hostbridge reports its status at once; wait for it so that no test
  // sees the permissions change under it.
  if (waitForStatus) await lines.waitFor(STATUS_LINE);
  return { server, lines, port: server.port, dataDir: data, fixtureLog, presence };
}

// The server as its own process (node mac/server.js); stopped when the test ends.
function spawnServer(t, env) {
  const child = childProcess.spawn(process.execPath, [path.join(SERVER_DIR, 'mac', 'server.js')], {
    cwd: SERVER_DIR,
    // The browser tests open the page as halvek.test, as a phone would by the computer's name.
    env: { ...process.env, PORT: '0', OSTRANE_CONTROL: KEY, OSTRANE_HOST_NAMES: 'halvek.test', ...env },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const lines = new Lines();
  let pending = '';
  const read = (chunk) => {
    pending += chunk;
    const parts = pending.split('\n');
    pending = parts.pop();
    for (const line of parts) lines.add(line.trim());
  };
  child.stdout.setEncoding('utf8').on('data', read);
  child.stderr.setEncoding('utf8').on('data', read);
  const exited = once(child, 'exit');
  t.after(async () => {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGKILL');
      await exited;
    }
    // The test's own clean-up of its data folder may have run while the server still wrote.
    const data = env.OSTRANE_DATA;
    if (data && path.basename(data).startsWith('halvek-server-') && path.dirname(data) === os.tmpdir()) {
      fs.rmSync(data, { recursive: true, force: true });
    }
  });
  return { child, lines, exited };
}

async function portOf(lines) {
  const line = await lines.waitFor('Halvek is running');
  return Number(/:(\d+)$/.exec(line)[1]);
}

async function request(port, action, { method, body, key = KEY, rawBody } = {}) {
  const headers = {};
  if (key !== null) headers['X-Ostrane-Control'] = key;
  const init = { method: method || (body !== undefined || rawBody !== undefined ? 'POST' : 'GET'), headers };
  if (body !== undefined || rawBody !== undefined) {
    headers['Content-Type'] = 'application/json';
    init.body = rawBody !== undefined ? rawBody : JSON.stringify(body);
  }
  const path = action.startsWith('/') ? action : `/host/${action}`;
  const reply = await fetch(`http://127.0.0.1:${port}${path}`, init);
  const text = await reply.text();
  let json = null;
  try { json = JSON.parse(text); } catch { /* left null */ }
  return { status: reply.status, json, text };
}

module.exports = {
  KEY, SERVER_DIR, FIXTURE_BRIDGE, NOT_BUILT,
  builtHostbridge, tempDir, Lines, startServer, spawnServer, portOf, request,
};
