// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// The whole server: stored data, the control interface, hostbridge and the lines
// for the application, started and stopped in order.

const { DataStore } = require('./data_store');
const { HostData, PIN_PATTERN } = require('./host_data');
const { HttpServer } = require('./http_server');
const { addControlRoutes } = require('./control_api');
const { LinkCodes } = require('./link_codes');
const { Clients } = require('./clients');
const { Permissions } = require('./permissions');
const { Updates } = require('./updates');
const { Hostbridge } = require('./bridge/hostbridge');
const { hostState } = require('./host_state');
const { addLinkRoutes } = require('./devices/linking');
const { DeviceHub } = require('./devices/device_hub');
const { Presence } = require('./devices/presence');
const { addStaticRoutes, addVendorRoutes } = require('./static_files');
const network = require('./network');
const { RendezvousLink } = require('./remote/rendezvous_link');
const { runForwarded } = require('./remote/forwarded_request');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

// The address the application reaches; devices come in on every interface.
const HOST = '127.0.0.1';
// hostbridge reports its permissions at once; this is only the limit for one that does not.
const STATUS_WAIT_MS = 5000;
const WEB_ROOT = path.resolve(__dirname, '..', 'web');
// The linking and hello crypto, one module for the page and the server.
const LINK_CRYPTO = pathToFileURL(path.join(WEB_ROOT, 'app', 'link_crypto.mjs')).href;
const CHANNEL_FRAMES = pathToFileURL(path.join(WEB_ROOT, 'app', 'channel_frames.mjs')).href;

class Server {
  // config: from readConfig. options: output, now (clock in ms), ownName, interfaces
  // (network interfaces as os.networkInterfaces gives them), helperEnv, fetch.
  // presence: stands in for the desktop actions around devices (tests); timers: for the devices' pings;
  // hostbridgeOptions: its restart pauses (tests); rendezvousTls: TLS client options for the
  // rendezvous (tests name their own certificate authority).
  constructor(config, {
    output, now = () => Date.now(), ownName, interfaces, helperEnv = process.env, fetch, presence, timers,
    hostbridgeOptions = {}, rendezvousTls = {},
  } = {}) {
    this.config = config;
    this.now = now;
    this.output = output;
    this.ownName = ownName || network.machineName();
    this.interfaces = interfaces;
    this.port = null;
    this.addresses = [];
    this.stopping = false;
    this.ready = false; // the running line is out: the state is what hostbridge reported
    this.linkCodes = new LinkCodes({ now });
    this.clients = new Clients(output, { now });
    this.permissions = new Permissions(output);
    this.updates = new Updates({ feed: config.updateFeed, version: config.version, output, fetch });
    this.hostbridge = new Hostbridge({ path: config.helperPath, output, env: helperEnv, ...hostbridgeOptions });
    this.hostbridge.on('message', (message) => this.permissions.onMessage(message));
    this.hostbridge.on('start', (pid) => output.line(`hostbridge started (pid ${pid}).`));
    this.hostbridge.on('exit', ({ error }) => {
      this.permissions.forget();
      if (error) this.permissions.giveUp();
    });
    this.http = new HttpServer({ report: (line) => output.line(line) });
    this.data = null;
    this.linkCrypto = null;
    this.channelFrames = null;
    this.computerKeys = null;
    this.presence = presence || new Presence({ settings: () => this.data.settings, output, env: helperEnv });
    this.devices = new DeviceHub(this, { presence: this.presence, now, timers, hostNames: () => config.hostNames || [] });
    this.rendezvousTls = rendezvousTls;
    this.remote = null; // the RendezvousLink while reach over the internet is on
  }

  // Called by the control interface after settings changed.
  settingsChanged(keys) {
    this.devices.settingsChanged(keys);
    this.presence.update();
    if (keys.includes('remote') || keys.includes('rendezvous')) this.startRemote();
  }

  // The connection to the rendezvous, (re)made for the current settings; none when off.
  startRemote() {
    if (this.remote) this.remote.stop();
    this.remote = null;
    const { remote, rendezvous } = this.data.settings;
    if (!remote || !rendezvous || this.stopping) return;
    this.remote = new RendezvousLink({
      address: rendezvous,
      L: this.linkCrypto,
      keys: () => this.computerKey(),
      accept: (socket, origin) => this.devices.accept(socket, origin),
      request: (request) => runForwarded(this.http, request),
      output: this.output,
      now: this.now,
      tls: this.rendezvousTls,
    });
    this.remote.start();
  }

  // The computer's signing key pair (from the data folder).
  computerKey() {
    if (!this.computerKeys) {
      const secretKey = new Uint8Array(this.data.computerSecretKey);
      this.computerKeys = { secretKey, publicKey: this.linkCrypto.publicKeyOf(secretKey) };
    }
    return this.computerKeys;
  }

  shownName() {
    return this.data.settings.name || this.ownName;
  }

  state() {
    return hostState({
      data: this.data,
      clients: this.clients,
      permissions: { ...this.permissions.state, known: this.permissions.known },
      ownName: this.ownName,
      port: this.port,
      addresses: this.addresses,
      version: this.config.version,
      update: this.updates.update,
      remote: this.remote,
      updates: Boolean(this.config.updateFeed),
      curtain: Boolean(this.devices && this.devices.curtainOn),
    });
  }

  // Resolves once it listens and hostbridge is started; rejects (after printing
  // why) when it cannot run at all.
  async start() {
    const { config, output } = this;
    if (config.fixedPin && !PIN_PATTERN.test(config.fixedPin)) {
      output.line('OSTRANE_PIN must be six digits; the server does not start with another PIN.');
      throw new Error('bad fixed PIN');
    }
    try {
      this.data = new HostData(new DataStore(config.dataDir), { fixedPin: config.fixedPin, report: (l) => output.line(l) });
    } catch (err) {
      output.line(`Could not use the data folder ${config.dataDir}: ${err.message}`);
      throw err;
    }
    this.linkCrypto = await import(LINK_CRYPTO);
    this.channelFrames = await import(CHANNEL_FRAMES);
    if (!config.controlKey) output.line('No control key is set (OSTRANE_CONTROL): control requests are refused.');
    addControlRoutes(this.http, this, config.controlKey);
    addLinkRoutes(this.http, this, { now: this.now });
    addStaticRoutes(this.http, WEB_ROOT, ['/app/']);
    addVendorRoutes(this.http);
    this.devices.attach(this.http.server);

    if (!Number.isInteger(config.port) || config.port < 0 || config.port > 65535) {
      output.couldNotListen(config.portText, 'not a port number');
      throw new Error('bad port');
    }
    try {
      this.port = await this.http.listen(config.port);
    } catch (err) {
      if (err.code === 'EADDRINUSE') output.portInUse(config.port);
      else output.couldNotListen(config.port, err.code || err.message);
      throw err;
    }
    this.addresses = network.addresses(this.port, this.interfaces);

    output.macName(this.shownName());
    for (const address of this.addresses) output.address(address);
    for (const address of this.addresses) output.deviceAddress(`http://${address}/`);
    output.pin(this.data.pin);
    this.hostbridge.start();
    this.startRemote();
    this.presence.start();
    this.updates.start();
    // The application reads the state as soon as it sees the running line and decides on
    // its setup from the permissions in it, so they must be hostbridge's, not a guess.
    await this.permissions.whenKnown(STATUS_WAIT_MS);
    if (this.stopping) return;
    this.ready = true;
    output.running(`http://${HOST}:${this.port}`);
  }

  // Devices first, then hostbridge (its input closed, so it ends in order), then the listener.
  async stop() {
    this.stopping = true;
    this.permissions.giveUp();
    this.updates.stop();
    if (this.remote) this.remote.stop();
    this.devices.close();
    this.presence.stop();
    await this.hostbridge.stop();
    await this.http.close();
  }
}

module.exports = { Server, HOST };
