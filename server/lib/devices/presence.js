// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// What the computer does around devices coming and going, done with the desktop's
// own tools: keep it awake while a device is in use (a logind inhibitor), wake the
// display when one connects, lock the session when the last one has left, and keep
// it from sleeping on mains power when it should stay reachable.

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { toolEnv } = require('../child_env');

// A connection that drops and comes straight back does not lock the computer.
const LOCK_DELAY_MS = 20_000;
const POWER_CHECK_MS = 60_000;

// True on mains power, and when the machine has no battery at all.
function onMainsPower(root = '/sys/class/power_supply') {
  let entries;
  try {
    entries = fs.readdirSync(root);
  } catch {
    return true;
  }
  let battery = false;
  for (const name of entries) {
    const read = (file) => {
      try {
        return fs.readFileSync(path.join(root, name, file), 'utf8').trim();
      } catch {
        return '';
      }
    };
    const type = read('type');
    if (type === 'Mains' && read('online') === '1') return true;
    if (type === 'Battery') battery = true;
  }
  return !battery;
}

class Presence {
  // settings(): the current settings. run(command, args): starts a process, gives it.
  constructor({
    settings, output, env = process.env,
    run = (command, args) => childProcess.spawn(command, args, { stdio: 'ignore', env: toolEnv(env) }),
    timers = { setTimeout, clearTimeout, setInterval, clearInterval },
    mainsPower = onMainsPower,
  }) {
    this.settings = settings;
    this.output = output;
    this.env = env;
    this.run = run;
    this.timers = timers;
    this.mainsPower = mainsPower;
    this.count = 0;
    this.internet = false; // a device came over the internet since the last time none was connected
    this.lockTimer = null;
    this.awake = null; // the inhibitor while a device is in use
    this.reachable = null; // the inhibitor while the computer should stay reachable
    this.powerTimer = null;
    this.reported = new Set();
  }

  start() {
    this.powerTimer = this.timers.setInterval(() => this.update(), POWER_CHECK_MS);
    if (this.powerTimer.unref) this.powerTimer.unref();
    this.update();
  }

  stop() {
    if (this.powerTimer) this.timers.clearInterval(this.powerTimer);
    this.powerTimer = null;
    this.cancelLock();
    this.awake = this.release(this.awake);
    this.reachable = this.release(this.reachable);
  }

  // internet: the device came over the internet (through the rendezvous).
  connected(count, internet = false) {
    this.count = count;
    if (internet) this.internet = true;
    this.cancelLock();
    if (this.settings().wakeOnConnect && this.env.DISPLAY) this.spawn('xset', ['dpms', 'force', 'on'], 'wake the display');
    this.update();
  }

  left(count) {
    this.count = count;
    this.update();
    // "away": only after a stretch in which some device came over the internet.
    const lock = this.settings().lockOnLeave;
    const wanted = lock === 'always' || (lock === 'away' && this.internet);
    if (count === 0) this.internet = false;
    if (count === 0 && wanted && !this.lockTimer) {
      this.lockTimer = this.timers.setTimeout(() => {
        this.lockTimer = null;
        if (this.count === 0) this.spawn('loginctl', ['lock-session'], 'lock the computer');
      }, LOCK_DELAY_MS);
    }
  }

  // Settings or the device count changed: hold the inhibitors that are wanted now.
  update() {
    const settings = this.settings();
    if (settings.lockOnLeave === 'never') this.cancelLock();
    const awake = settings.keepAwake && this.count > 0;
    if (awake && !this.awake) this.awake = this.inhibit('idle:sleep', 'A device is using this computer');
    if (!awake) this.awake = this.release(this.awake);
    const reachable = settings.stayReachable && this.mainsPower();
    if (reachable && !this.reachable) this.reachable = this.inhibit('sleep', 'Devices can reach this computer at any time');
    if (!reachable) this.reachable = this.release(this.reachable);
  }

  cancelLock() {
    if (this.lockTimer) this.timers.clearTimeout(this.lockTimer);
    this.lockTimer = null;
  }

  inhibit(what, why) {
    return this.spawn('systemd-inhibit', [`--what=${what}`, '--who=Halvek', `--why=${why}`, '--mode=block', 'sleep', 'infinity'],
      'keep the computer awake');
  }

  release(child) {
    if (child && child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    return null;
  }

  // Starts a tool; when it is missing or fails, says so once per kind of action.
  spawn(command, args, purpose) {
    let child;
    const report = (why) => {
      if (this.reported.has(purpose)) return;
      this.reported.add(purpose);
      this.output.line(`Could not ${purpose} (${command}: ${why}).`);
    };
    try {
      child = this.run(command, args);
    } catch (err) {
      report(err.message);
      return null;
    }
    child.on('error', (err) => report(err.code === 'ENOENT' ? 'not installed' : err.message));
    child.on('exit', (code, signal) => {
      if (code && !signal) report(`ended with status ${code}`);
      if (this.awake === child) this.awake = null;
      if (this.reachable === child) this.reachable = null;
    });
    return child;
  }
}

module.exports = { Presence, onMainsPower, LOCK_DELAY_MS };
