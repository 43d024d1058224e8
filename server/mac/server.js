#!/usr/bin/env node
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

  let ending = false;
  const end = async (signal) => {
    if (ending) {
      if (signal !== 'output closed') process.exit(1); // a second signal: the user insists
      return;
    }
    ending = true;
    if (signal !== 'output closed') output.line(`Stopping (${signal}).`);
    await server.stop();
    process.exit(0);
  };
  process.on('SIGTERM', () => end('SIGTERM'));
  // Nobody reads the lines any more (the application is gone): end in order too.
  process.stdout.on('error', () => end('output closed'));
  process.on('SIGINT', () => end('SIGINT'));

  try {
    await server.start();
  } catch {
    await server.stop();
    process.exit(1);
  }
}

main();
