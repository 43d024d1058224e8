// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Runs hostbridge and talks to it: commands as JSON lines in, frames out.
// Events: 'start' (pid), 'frame' (type, payload), 'message' (parsed "M" frame),
// 'exit' ({ code, signal }), 'problem' (the problem below, or null once it reports again).
//
// problem: null while all is well; { kind: 'unavailable', reason } while the desktop it
// should control cannot be reached (it is tried again with a growing pause), or
// { kind: 'stopped', reason } once it is left stopped (Restart Server tries again).

const { EventEmitter } = require('node:events');
const childProcess = require('node:child_process');
const { FrameParser } = require('./frame_parser');
const { hostbridgeEnv } = require('../child_env');

// hostbridge ends with this status when it must be started again (a second virtual display).
const RESTART_STATUS = 75;
// hostbridge ends with this status when the desktop named by its environment cannot be reached.
const UNAVAILABLE_STATUS = 69;

class Hostbridge extends EventEmitter {
  constructor({
    path,
    output,
    env = process.env,
    spawn = childProcess.spawn,
    timers = { setTimeout, clearTimeout },
    restartDelayMs = 1000,
    maxRestarts = 3,
    unavailableDelayMs = 1000,
    maxUnavailableDelayMs = 60_000,
  }) {
    super();
    this.path = path;
    this.output = output;
    // hostbridge has no use for the server's secrets; they stay with the server.
    this.env = hostbridgeEnv(env);
    this.spawn = spawn;
    this.timers = timers;
    this.restartDelayMs = restartDelayMs;
    this.maxRestarts = maxRestarts;
    this.unavailableDelayMs = unavailableDelayMs;
    this.maxUnavailableDelayMs = maxUnavailableDelayMs;
    this.unavailableTries = 0; // ends with UNAVAILABLE_STATUS in a row
    this.problem = null;
    this.child = null;
    this.wanted = false;
    this.failures = 0; // unexpected ends in a row without a status message in between
    this.restartTimer = null;
  }

  get running() {
    return this.child !== null;
  }

  // Bytes of commands written that hostbridge has not read yet.
  get backlog() {
    return this.child && this.child.stdin ? this.child.stdin.writableLength : 0;
  }

  start() {
    this.wanted = true;
    if (this.child) return;
    this.restartTimer = null;
    const child = this.spawn(this.path, [], { env: this.env, stdio: ['pipe', 'pipe', 'pipe'] });
    this.child = child;
    let ended = false;
    let lastError = '';
    const parser = new FrameParser((type, payload) => this.onFrame(child, type, payload));

    // Its error lines go to the server's output as before; the last one says why it ended.
    let pendingError = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => {
      const parts = (pendingError + text).split('\n');
      pendingError = parts.pop().slice(-4096);
      for (const part of parts) {
        if (!part.trim()) continue;
        lastError = part.trim();
        this.output.line(lastError);
      }
    });
    const endedWith = () => lastError.replace(/^hostbridge:\s*/, '');

    child.stdin.on('error', () => { /* it ended; its exit is handled below */ });
    child.stdout.on('data', (chunk) => {
      if (!parser.push(chunk)) {
        this.output.line(`hostbridge wrote a corrupt frame (${parser.failed}); stopping it.`);
        child.kill('SIGKILL');
      }
    });
    child.on('error', (err) => {
      if (ended) return;
      ended = true;
      if (this.child === child) this.child = null;
      this.output.line(`Could not start hostbridge at ${this.path}: ${err.message}`);
      this.emit('exit', { code: null, signal: null, error: err });
      this.report({ kind: 'stopped', reason: `hostbridge could not be started (${err.code || err.message})` });
    });
    child.on('exit', (code, signal) => {
      if (ended) return;
      ended = true;
      if (this.child === child) this.child = null;
      this.emit('exit', { code, signal });
      // Its last error line says why it ended; a grandchild holding the pipe must not delay us.
      let done = false;
      const after = () => {
        if (done) return;
        done = true;
        this.afterExit(code, signal, endedWith());
      };
      if (child.stderr.readableEnded) after();
      else {
        const timer = setTimeout(after, 250);
        child.stderr.once('end', () => { clearTimeout(timer); after(); });
      }
    });
    if (child.pid) this.emit('start', child.pid);
  }

  onFrame(child, type, payload) {
    if (type === 'M') {
      let message;
      try {
        message = JSON.parse(payload.toString('utf8'));
      } catch {
        return;
      }
      if (!message || typeof message !== 'object' || typeof message.t !== 'string') return;
      // It started and reported: whatever ends it later is not a start-up failure.
      if (message.t === 'status' && child === this.child) {
        this.failures = 0;
        this.unavailableTries = 0;
        if (this.problem) {
          this.output.line('Desktop available again.');
          this.report(null);
        }
      }
      this.emit('frame', type, payload);
      this.emit('message', message);
      return;
    }
    this.emit('frame', type, payload);
  }

  afterExit(code, signal, why) {
    if (!this.wanted) return;
    if (code === RESTART_STATUS) {
      this.output.line('hostbridge asked to be started again.');
      this.start();
      return;
    }
    if (code === UNAVAILABLE_STATUS) {
      // Not a fault of hostbridge: wait for the desktop, however long it takes.
      const delay = Math.min(this.unavailableDelayMs * 2 ** this.unavailableTries, this.maxUnavailableDelayMs);
      this.unavailableTries += 1;
      this.failures = 0;
      const reason = why || 'the display could not be reached';
      const seconds = Math.max(1, Math.round(delay / 1000));
      this.output.line(`Desktop not available: ${reason}. Trying again in ${seconds} second${seconds === 1 ? '' : 's'}.`);
      this.report({ kind: 'unavailable', reason });
      this.later(delay);
      return;
    }
    const how = signal ? `signal ${signal}` : `status ${code}`;
    this.failures += 1;
    if (this.failures > this.maxRestarts) {
      this.output.line(`hostbridge stopped again (${how}); it stays stopped until the server is restarted.`);
      this.output.line('Desktop control stopped: hostbridge ended again and again. Choose Restart Server to try again.');
      this.report({ kind: 'stopped', reason: `hostbridge ended with ${how}` });
      return;
    }
    this.output.line(`hostbridge stopped (${how}); starting it again.`);
    this.later(this.restartDelayMs);
  }

  later(delayMs) {
    this.restartTimer = this.timers.setTimeout(() => {
      this.restartTimer = null;
      if (this.wanted) this.start();
    }, delayMs);
  }

  report(problem) {
    if (JSON.stringify(problem) === JSON.stringify(this.problem)) return;
    this.problem = problem;
    this.emit('problem', problem);
  }

  // One command as one line. False when hostbridge is not running; the command is dropped.
  send(command) {
    if (!this.child || !this.child.stdin.writable) return false;
    let line;
    try {
      line = JSON.stringify(command);
    } catch {
      return false;
    }
    this.child.stdin.write(line + '\n');
    return true;
  }

  // Closes its input, which ends it; kills it if it has not ended after timeoutMs.
  stop(timeoutMs = 3000) {
    this.wanted = false;
    if (this.restartTimer) {
      this.timers.clearTimeout(this.restartTimer);
      this.restartTimer = null;
    }
    const child = this.child;
    if (!child) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
      child.once('exit', () => { clearTimeout(timer); resolve(); });
      child.once('error', () => { clearTimeout(timer); resolve(); });
      child.stdin.end();
    });
  }
}

module.exports = { Hostbridge, RESTART_STATUS, UNAVAILABLE_STATUS };
