#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// Entry point: halvek-rendezvous [CONFIG] (default /etc/halvek-rendezvous/config.json).

const crypto = require('node:crypto');
const { readConfig, ConfigError } = require('../lib/config');
const { Rendezvous } = require('../lib/rendezvous');

async function main() {
  const file = process.argv[2] || process.env.HALVEK_RENDEZVOUS_CONFIG || '/etc/halvek-rendezvous/config.json';
  const output = { line: (text) => console.log(text) };
  let config;
  try {
    config = readConfig(file);
  } catch (err) {
    if (!(err instanceof ConfigError)) throw err;
    console.error(err.message);
    process.exit(2);
  }
  const instanceId = crypto.randomBytes(6).toString('hex');
  let bus = null;
  if (config.redis) {
    const { RedisBus } = require('../lib/redis_bus');
    bus = new RedisBus(config.redis, instanceId, { output });
  }
  const service = new Rendezvous(config, { output, bus, instanceId });
  try {
    await service.start();
  } catch (err) {
    console.error(`The rendezvous could not start: ${err.message}`);
    process.exit(1);
  }
  const stop = async () => {
    await service.stop();
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main();
