// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A small internet in network namespaces, made and removed by the test (root only):
//
//   home (10.1.0.2) ── nat1 (10.1.0.1 | 198.51.100.2) ──┐
//                                                       inet (198.51.100.1, 203.0.113.1)
//   phone (10.2.0.2) ── nat2 (10.2.0.1 | 203.0.113.2) ──┘
//
// The two NATs masquerade with nftables: "cone" keeps a mapping per inside address and
// port whatever the destination (endpoint-independent), "symmetric" takes a fresh random
// port for every destination. Everything the test starts runs inside these namespaces;
// nothing leaves them. Names carry the test's pid, so tests may run side by side.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawn } = require('node:child_process');

const ADDRESS = {
  inet: '198.51.100.1', inet2: '203.0.113.1', nat1: '198.51.100.2', nat2: '203.0.113.2', home: '10.1.0.2', phone: '10.2.0.2',
};

// Why namespaces cannot be made here, or null.
function missingForNetns() {
  if (process.getuid && process.getuid() !== 0) return 'network namespaces need root (CI runs as root)';
  for (const tool of ['ip', 'nft', 'conntrack']) {
    try {
      execFileSync('sh', ['-c', `command -v ${tool}`], { stdio: 'ignore' });
    } catch {
      return `${tool} is missing; run scripts/install-deps`;
    }
  }
  const probe = `hkprobe${process.pid}`;
  try {
    execFileSync('ip', ['netns', 'add', probe], { stdio: 'ignore' });
    execFileSync('ip', ['netns', 'del', probe], { stdio: 'ignore' });
  } catch {
    return 'network namespaces cannot be made here';
  }
  return null;
}

class SimulatedInternet {
  // nat: { home: 'cone' | 'symmetric', phone: 'cone' | 'symmetric' }
  constructor(t, nat) {
    this.tag = `${process.pid % 100000}${Math.floor(Math.random() * 1000)}`;
    this.names = {};
    for (const ns of ['inet', 'nat1', 'home', 'nat2', 'phone']) this.names[ns] = `hk${ns}${this.tag}`;
    this.children = [];
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-netns-'));
    t.after(() => this.remove());
    this.build(nat);
  }

  ip(...args) {
    execFileSync('ip', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  }

  // A command inside namespace ns, its output.
  exec(ns, command, args = [], options = {}) {
    return execFileSync('ip', ['netns', 'exec', this.names[ns], command, ...args], { stdio: ['ignore', 'pipe', 'pipe'], ...options }).toString();
  }

  // Two namespaces joined: a veth pair with an address on each end.
  join(a, addressA, b, addressB) {
    this.links = (this.links || 0) + 1;
    const ifA = `va${this.links}x${this.tag}`;
    const ifB = `vb${this.links}x${this.tag}`;
    this.ip('link', 'add', ifA, 'netns', this.names[a], 'type', 'veth', 'peer', 'name', ifB, 'netns', this.names[b]);
    this.ip('-n', this.names[a], 'addr', 'add', `${addressA}/24`, 'dev', ifA);
    this.ip('-n', this.names[b], 'addr', 'add', `${addressB}/24`, 'dev', ifB);
    this.ip('-n', this.names[a], 'link', 'set', ifA, 'up');
    this.ip('-n', this.names[b], 'link', 'set', ifB, 'up');
    return { [a]: ifA, [b]: ifB };
  }

  nat(ns, outside, kind) {
    const run = (...args) => this.exec(ns, 'nft', args);
    this.exec(ns, 'sysctl', ['-qw', 'net.ipv4.ip_forward=1']);
    run('add', 'table', 'ip', 'halvek');
    run('add', 'chain', 'ip', 'halvek', 'post', '{ type nat hook postrouting priority 100 ; }');
    // Symmetric: a fresh random port for every destination; cone: the port is kept.
    run('add', 'rule', 'ip', 'halvek', 'post', 'oifname', outside, 'masquerade', ...(kind === 'symmetric' ? ['random'] : []));
    // What comes from outside unasked is dropped before conntrack keeps it: a kept entry
    // would take the port a mapping is about to use, and the mapping would move to another.
    run('add', 'chain', 'ip', 'halvek', 'in', '{ type filter hook input priority 0 ; }');
    run('add', 'rule', 'ip', 'halvek', 'in', 'iifname', outside, 'ct', 'state', 'new', 'drop');
  }

  build(nat) {
    for (const ns of Object.keys(this.names)) {
      this.ip('netns', 'add', this.names[ns]);
      this.ip('-n', this.names[ns], 'link', 'set', 'lo', 'up');
    }
    const up1 = this.join('inet', ADDRESS.inet, 'nat1', ADDRESS.nat1);
    const up2 = this.join('inet', ADDRESS.inet2, 'nat2', ADDRESS.nat2);
    this.join('nat1', '10.1.0.1', 'home', ADDRESS.home);
    this.join('nat2', '10.2.0.1', 'phone', ADDRESS.phone);
    this.exec('inet', 'sysctl', ['-qw', 'net.ipv4.ip_forward=1']);
    this.ip('-n', this.names.nat1, 'route', 'add', 'default', 'via', ADDRESS.inet);
    this.ip('-n', this.names.nat2, 'route', 'add', 'default', 'via', ADDRESS.inet2);
    this.ip('-n', this.names.home, 'route', 'add', 'default', 'via', '10.1.0.1');
    this.ip('-n', this.names.phone, 'route', 'add', 'default', 'via', '10.2.0.1');
    this.nat('nat1', up1.nat1, nat.home);
    this.nat('nat2', up2.nat2, nat.phone);
  }

  // A long-running program inside ns; its output collected; ended when the test ends.
  spawn(ns, command, args = [], { env = {} } = {}) {
    const child = spawn('ip', ['netns', 'exec', this.names[ns], command, ...args], {
      env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'],
    });
    const record = { child, out: '' };
    child.stdout.on('data', (d) => { record.out += d; });
    child.stderr.on('data', (d) => { record.out += d; });
    this.children.push(record);
    return record;
  }

  // A file that starts a program in ns, for tools that want an executable (Chromium).
  wrapper(ns, program) {
    const file = path.join(this.dir, `in-${ns}`);
    fs.writeFileSync(file, `#!/bin/sh\nexec ip netns exec ${this.names[ns]} ${program} "$@"\n`, { mode: 0o755 });
    return file;
  }

  async remove() {
    for (const { child } of this.children) {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    }
    await Promise.all(this.children.map(({ child }) => (child.exitCode === null && child.signalCode === null
      ? new Promise((resolve) => child.once('exit', resolve)) : null)));
    // Whatever still runs inside (Chromium's helpers) goes with its namespace.
    for (const name of Object.values(this.names)) {
      try {
        const pids = execFileSync('ip', ['netns', 'pids', name]).toString().split(/\s+/).filter(Boolean);
        for (const pid of pids) { try { process.kill(Number(pid), 'SIGKILL'); } catch { /* gone */ } }
      } catch { /* not made */ }
      try { execFileSync('ip', ['netns', 'del', name], { stdio: 'ignore' }); } catch { /* not made */ }
    }
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { SimulatedInternet, missingForNetns, ADDRESS };
