// Pictures and sound over a WebRTC peer connection, which browsers offer on plain
// http too. The computer offers a send-only H.264 video and Opus sound; this side
// answers, plays the video in a <video> element and the sound in an <audio> element.
// Signalling goes over the device's WebSocket (PROTOCOL.md, "WebRTC").

// A device that sees no connection within this time falls back to pictures over the WebSocket.
const CONNECT_MS = 10_000;

// { algorithm, value } of a description's DTLS fingerprint: read here and nowhere else.
export function fingerprintOf(sdp) {
  const match = /^a=fingerprint:(\S+) ([0-9A-Fa-f:]+)\s*$/m.exec(String(sdp || ''));
  return match ? { algorithm: match[1].toLowerCase(), value: match[2].toUpperCase() } : null;
}

// The richest H.264 profile this browser decodes over WebRTC: "high", "main" or "baseline".
export function h264Profile() {
  const codecs = (window.RTCRtpReceiver && RTCRtpReceiver.getCapabilities && RTCRtpReceiver.getCapabilities('video')?.codecs) || [];
  const ids = codecs.filter((c) => /h264/i.test(c.mimeType)).map((c) => (/profile-level-id=([0-9a-f]{2})/i.exec(c.sdpFmtpLine || '') || [])[1]);
  if (ids.some((id) => /^64$/i.test(id))) return 'high';
  if (ids.some((id) => /^4d$/i.test(id))) return 'main';
  return 'baseline';
}

function nonce() {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export class RtcLink {
  static available() {
    return typeof window.RTCPeerConnection === 'function';
  }

  // video, audio: the elements. send(message): to the server.
  // onState(name, why): 'connecting', 'connected', 'failed' (why: a sentence), 'closed'.
  // onPicture(w, h): a picture was shown (its size); onSize(w, h): the size changed.
  constructor({ video, audio, send, onState = () => {}, onPicture = () => {}, onSize = () => {} }) {
    this.video = video;
    this.audio = audio;
    this.send = send;
    this.onState = onState;
    this.onPicture = onPicture;
    this.onSize = onSize;
    this.pc = null;
    this.id = 0; // the server's number of the current peer connection
    this.wanted = false;
    this.state = 'closed';
    this.timer = 0;
    this.size = { w: 0, h: 0 };
    this.nonce = null;
    this.fingerprints = { local: null, remote: null };
    this.watchPictures();
  }

  // Asks the computer for a peer connection (again, after one ended).
  open() {
    this.close(true);
    this.wanted = true;
    this.nonce = nonce();
    this.setState('connecting');
    this.send({ t: 'rtcOpen', nonce: this.nonce, profile: h264Profile() });
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      if (this.state !== 'connected') this.fail('no direct connection to the computer came up');
    }, CONNECT_MS);
  }

  // tell: let the computer know (it forgets the connection and sends pictures over the WebSocket).
  close(tell = true) {
    clearTimeout(this.timer);
    const had = this.wanted;
    this.wanted = false;
    if (this.pc) {
      this.pc.onconnectionstatechange = null;
      this.pc.ontrack = null;
      this.pc.onicecandidate = null;
      this.pc.close();
      this.pc = null;
    }
    if (had && tell) this.send({ t: 'rtcClose', pc: this.id });
    this.id = 0;
    this.video.srcObject = null;
    this.audio.srcObject = null;
    if (had) this.setState('closed');
  }

  // The WebSocket went away: the computer has forgotten this connection already.
  lost() {
    this.close(false);
  }

  setState(state, why) {
    this.state = state;
    this.onState(state, why);
  }

  fail(why) {
    if (!this.wanted) return;
    this.close(true);
    this.setState('failed', why);
  }

  // The computer's offer: a new connection (also when it replaces the current one, as
  // it does when the stream's profile changes).
  async offer(message) {
    if (!this.wanted) return;
    if (this.pc) this.pc.close();
    this.id = message.pc;
    const pc = new RTCPeerConnection({ iceServers: [] });
    this.pc = pc;
    pc.ontrack = (event) => this.track(event);
    pc.onicecandidate = (event) => {
      if (event.candidate && event.candidate.candidate) {
        this.send({ t: 'rtcCandidate', pc: message.pc, c: event.candidate.candidate, mid: event.candidate.sdpMid || '' });
      }
    };
    pc.onconnectionstatechange = () => {
      if (this.pc !== pc) return;
      if (pc.connectionState === 'connected') {
        clearTimeout(this.timer);
        this.setState('connected');
      } else if (pc.connectionState === 'failed') {
        this.fail('the direct connection to the computer failed');
      }
    };
    try {
      await pc.setRemoteDescription({ type: 'offer', sdp: message.sdp });
      for (const receiver of pc.getReceivers()) lowDelay(receiver);
      const answer = await pc.createAnswer();
      await pc.setLocalDescription(answer);
      if (this.pc !== pc) return;
      this.fingerprints = { local: fingerprintOf(pc.localDescription.sdp), remote: fingerprintOf(message.sdp) };
      this.send({ t: 'rtcAnswer', pc: message.pc, sdp: pc.localDescription.sdp, nonce: nonce() });
    } catch (err) {
      if (this.pc === pc) this.fail(`the computer's offer could not be taken (${err.message})`);
    }
  }

  track(event) {
    const { track } = event;
    lowDelay(event.receiver);
    const stream = new MediaStream([track]);
    if (track.kind === 'video') {
      this.video.srcObject = stream;
      this.video.play().catch(() => { /* muted video may always play; a refusal shows no picture */ });
    } else if (track.kind === 'audio') {
      this.audio.srcObject = stream;
      this.audio.play().catch(() => { /* needs a tap first: the sound button gives one */ });
    }
  }

  // Counts the pictures really shown and notes their size.
  watchPictures() {
    const video = this.video;
    if (typeof video.requestVideoFrameCallback !== 'function') {
      video.addEventListener('resize', () => this.sized(video.videoWidth, video.videoHeight));
      return;
    }
    const step = (now, meta) => {
      this.sized(meta.width, meta.height);
      this.onPicture(meta.width, meta.height, meta);
      video.requestVideoFrameCallback(step);
    };
    video.requestVideoFrameCallback(step);
  }

  sized(w, h) {
    if (!w || !h || (w === this.size.w && h === this.size.h)) return;
    this.size = { w, h };
    this.onSize(w, h);
  }

  // The received video's or sound's figures (getStats "inbound-rtp"): packets, losses,
  // NACKs, freezes, the jitter buffer.
  async inbound(kind = 'video') {
    if (!this.pc) return null;
    const report = await this.pc.getStats();
    for (const entry of report.values()) {
      if (entry.type === 'inbound-rtp' && entry.kind === kind) return { ...entry };
    }
    return null;
  }

  // Sound on or off (a tap on the sound button lets it play).
  playSound(on) {
    this.audio.muted = !on;
    if (on && this.audio.srcObject) this.audio.play().catch(() => {});
  }
}

// Each picture as soon as it is decoded; the sound with the least buffer the browser allows.
function lowDelay(receiver) {
  if (!receiver) return;
  try { receiver.jitterBufferTarget = 0; } catch { /* older browsers */ }
  try { receiver.playoutDelayHint = 0; } catch { /* not offered */ }
}
