// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// One JSON document on disk, replaced atomically: a crash leaves either the old
// or the new file, never a torn one.

const fs = require('node:fs');
const path = require('node:path');

class DataStore {
  constructor(dir, fileName = 'server.json') {
    this.dir = dir;
    this.file = path.join(dir, fileName);
  }

  // The stored document, or null when there is none yet. A file that cannot be
  // read as a JSON object is moved aside (never overwritten) and reported.
  load(report = () => {}) {
    this.removeStale();
    let text;
    try {
      text = fs.readFileSync(this.file, 'utf8');
    } catch (err) {
      if (err.code === 'ENOENT') return null;
      throw err;
    }
    try {
      const doc = JSON.parse(text);
      if (doc && typeof doc === 'object' && !Array.isArray(doc)) return doc;
    } catch { /* reported below */ }
    const aside = `${this.file}.broken-${Date.now()}`;
    fs.renameSync(this.file, aside);
    report(`The data file ${this.file} could not be read; it was kept as ${aside} and the defaults are used.`);
    return null;
  }

  // Temporary files of earlier runs that ended in the middle of a save (kill -9, power loss).
  removeStale() {
    let names;
    try {
      names = fs.readdirSync(this.dir);
    } catch {
      return;
    }
    const base = path.basename(this.file);
    for (const name of names) {
      const match = /^(\d+)\.tmp$/.exec(name.startsWith(`${base}.`) ? name.slice(base.length + 1) : '');
      if (!match || processAlive(Number(match[1]))) continue;
      fs.rmSync(path.join(this.dir, name), { force: true });
    }
  }

  save(doc) {
    fs.mkdirSync(this.dir, { recursive: true, mode: 0o700 });
    const temp = `${this.file}.${process.pid}.tmp`;
    const fd = fs.openSync(temp, 'w', 0o600);
    try {
      fs.writeFileSync(fd, JSON.stringify(doc, null, 2) + '\n');
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    try {
      fs.renameSync(temp, this.file);
    } catch (err) {
      fs.rmSync(temp, { force: true });
      throw err;
    }
    // The rename itself must reach the disk too.
    try {
      const dirFd = fs.openSync(this.dir, 'r');
      try { fs.fsyncSync(dirFd); } finally { fs.closeSync(dirFd); }
    } catch { /* some file systems cannot sync a folder; the rename is still atomic */ }
  }
}

// A save in progress by a live process (another server on the same folder) is left alone.
function processAlive(pid) {
  if (pid === process.pid) return true;
  try {
    process.kill(pid, 0);
    return true;
  } catch (err) {
    return err.code === 'EPERM';
  }
}

module.exports = { DataStore };
