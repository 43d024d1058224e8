// The link to the computer: linking over HTTP, then one WebSocket that comes back
// by itself after a dropped connection, without linking again.

const STORE = 'halvek.link';
// Codes after which trying again is pointless: the computer said why.
const FINAL = new Set([4000, 4001, 4003, 4004]);
const FORGOTTEN = new Set([4001, 4003]);

export function storedLink() {
  try {
    const link = JSON.parse(localStorage.getItem(STORE) || 'null');
    return link && typeof link.device === 'string' && typeof link.token === 'string' ? link : null;
  } catch {
    return null;
  }
}

export function forgetLink() {
  localStorage.removeItem(STORE);
}

export async function hello() {
  const reply = await fetch('/api/hello', { cache: 'no-store' });
  if (!reply.ok) throw new Error(`The computer answered ${reply.status}.`);
  return reply.json();
}

// Gives the stored link, or throws an Error whose message is the computer's reason.
export async function link(body) {
  let reply;
  try {
    reply = await fetch('/api/link', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
  } catch {
    throw new Error('The computer does not answer. Is Halvek running there, and is this device on the same network?');
  }
  let answer = null;
  try { answer = await reply.json(); } catch { /* reported below */ }
  if (!reply.ok || !answer || typeof answer.token !== 'string') {
    throw new Error(answer && answer.error ? answer.error : `Linking failed (the computer answered ${reply.status}).`);
  }
  const stored = { device: answer.device, token: answer.token, name: answer.name };
  localStorage.setItem(STORE, JSON.stringify(stored));
  return stored;
}

export class Connection {
  // handlers: message(obj), binary(type, bytes), state(name, detail)
  constructor(handlers) {
    this.handlers = handlers;
    this.ws = null;
    this.credentials = null;
    this.helloFields = () => ({});
    this.retries = 0;
    this.retryTimer = 0;
    this.live = false;
    window.addEventListener('online', () => this.retrySoon(0));
  }

  start(credentials, helloFields) {
    this.credentials = credentials;
    this.helloFields = helloFields;
    this.retries = 0;
    this.open();
  }

  open() {
    clearTimeout(this.retryTimer);
    if (this.ws) this.ws.onclose = null;
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    const ws = new WebSocket(`${scheme}://${location.host}/api/ws`);
    ws.binaryType = 'arraybuffer';
    this.ws = ws;
    this.handlers.state(this.retries ? 'retrying' : 'connecting');
    ws.onopen = () => {
      ws.send(JSON.stringify({ t: 'hello', device: this.credentials.device, token: this.credentials.token, ...this.helloFields() }));
    };
    ws.onmessage = (event) => {
      if (typeof event.data === 'string') {
        let message;
        try { message = JSON.parse(event.data); } catch { return; }
        if (message.t === 'welcome') {
          this.retries = 0;
          this.live = true;
          this.handlers.state('live');
        }
        this.handlers.message(message);
      } else {
        const bytes = new Uint8Array(event.data);
        if (bytes.length) this.handlers.binary(String.fromCharCode(bytes[0]), bytes.subarray(1));
      }
    };
    ws.onclose = (event) => {
      if (this.ws !== ws) return;
      this.live = false;
      this.ws = null;
      if (FINAL.has(event.code)) {
        if (FORGOTTEN.has(event.code)) forgetLink();
        this.handlers.state(FORGOTTEN.has(event.code) ? 'forgotten' : 'ended', { code: event.code, reason: event.reason });
        return;
      }
      this.retrySoon();
    };
  }

  retrySoon(delay) {
    if (!this.credentials || this.live || (this.ws && this.ws.readyState <= 1 && delay !== 0)) return;
    clearTimeout(this.retryTimer);
    const wait = delay ?? Math.min(8000, 500 * 2 ** Math.min(this.retries, 4));
    this.retries += 1;
    this.handlers.state('retrying', { wait });
    this.retryTimer = setTimeout(() => this.open(), wait);
  }

  send(message) {
    if (this.ws && this.ws.readyState === 1 && this.live) this.ws.send(JSON.stringify(message));
  }

  stop() {
    clearTimeout(this.retryTimer);
    this.credentials = null;
    if (this.ws) {
      this.ws.onclose = null;
      this.ws.close();
      this.ws = null;
    }
    this.live = false;
  }
}
