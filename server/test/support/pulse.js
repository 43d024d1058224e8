// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A PulseAudio server of its own for a sound test (as bridge/tests/support/pulse_server
// does for hostbridge's tests): a null sink as the default output, a native socket in
// a temporary folder, its own home. Stopped when the test ends.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const childProcess = require('node:child_process');
const { once } = require('node:events');
const { waitUntil, run } = require('./desktop');

function onPath(name) {
  return (process.env.PATH || '').split(':').some((dir) => {
    try {
      fs.accessSync(path.join(dir, name), fs.constants.X_OK);
      return true;
    } catch {
      return false;
    }
  });
}

function missingForSound() {
  for (const tool of ['pulseaudio', 'pactl', 'pacat', 'sox']) if (!onPath(tool)) return `${tool} is missing; run scripts/install-deps`;
  return null;
}

async function startPulse(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-pulse-'));
  const address = `unix:${dir}/native`;
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: dir };
  delete env.DISPLAY;
  const child = childProcess.spawn('pulseaudio', [
    '-n', '--daemonize=no', '--system=false', '--exit-idle-time=-1', '--disallow-exit', '--use-pid-file=false',
    '-F', '/dev/null', '--log-target=stderr',
    '--load=module-null-sink sink_name=halvek_test rate=48000 channels=2',
    `--load=module-native-protocol-unix auth-anonymous=1 socket=${dir}/native`,
  ], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const exited = once(child, 'exit');
  let log = '';
  child.stderr.on('data', (c) => { log += c; });
  const players = [];
  t.after(async () => {
    for (const p of players) if (p.exitCode === null) p.kill('SIGKILL');
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGTERM');
      await exited;
    }
    fs.rmSync(dir, { recursive: true, force: true });
  });
  await waitUntil(async () => {
    if (child.exitCode !== null) throw new Error(`pulseaudio ended: ${log}`);
    return (await run('pactl', ['info'], { PULSE_SERVER: address })).code === 0;
  }, { what: 'PulseAudio', timeoutMs: 15000 });
  return {
    address,
    // A sine tone on the default sink until killed (sox makes it, pacat plays it).
    // latencyMs: the player's buffer, as a desktop's audio applications ask for one; by
    // default pacat's 2 s, which makes the null sink render in blocks that long.
    play(frequency, seconds = 60, { latencyMs = 0 } = {}) {
      const latency = latencyMs > 0 ? `--latency-msec=${Math.round(latencyMs)} ` : '';
      const player = childProcess.spawn('sh', ['-c',
        `sox -n -t raw -r 48000 -c 2 -e signed -b 16 - synth ${seconds} sine ${frequency} vol 0.5 | pacat ${latency}--raw --rate=48000 --channels=2 --format=s16le`,
      ], { env: { ...process.env, PULSE_SERVER: address }, stdio: 'ignore', detached: true });
      players.push(player);
      return { kill: () => { try { process.kill(-player.pid, 'SIGKILL'); } catch { /* ended */ } } };
    },
  };
}

module.exports = { startPulse, missingForSound };
