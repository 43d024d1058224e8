#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Entry point: started by Halvek (or by hand during development) with the
// settings in its environment.

const { readConfig } = require('../lib/config');
const { Output } = require('../lib/output');
const { Server } = require('../lib/server');
const { SECRETS } = require('../lib/child_env');

async function main() {
  const output = new Output();
  const config = readConfig(process.env);
  // Read once: no program started from here on (by us or a library) inherits a secret.
  for (const key of SECRETS) delete process.env[key];
  const server = new Server(config, { output });

  let ending = null; // why it ends
  const end = async (why) => {
    if (ending) {
      // A second signal: the user insists. (The application closes our input, then signals.)
      if (why.startsWith('SIG') && ending.startsWith('SIG')) process.exit(1);
      return;
    }
    ending = why;
    if (why !== 'output closed') output.line(`Stopping (${why}).`);
    await server.stop();
    process.exit(0);
  };
  process.on('SIGTERM', () => end('SIGTERM'));
  // Nobody reads the lines any more (the application is gone): end in order too.
  process.stdout.on('error', () => end('output closed'));
  process.on('SIGINT', () => end('SIGINT'));
  // Started by the application, whose pipe is our input: its end means the application is
  // gone (also when it was killed), and a server nobody supervises must not hold the port.
  if (process.env.OSTRANE_APP === '1') {
    process.stdin.on('end', () => end('input closed'));
    process.stdin.on('error', () => end('input closed'));
    process.stdin.resume();
  }

  try {
    await server.start();
  } catch {
    await server.stop();
    process.exit(1);
  }
}

main();
