// SPDX-License-Identifier: GPL-3.0-or-later
// Sound from the computer ("A" frames: 16-bit little-endian stereo at 48 kHz).
// Needs a tap to start (browsers allow sound only after one).

export class Sound {
  // onFigures({ played, dry }): sample frames played so far, and times the buffer ran dry.
  constructor(onFigures = () => {}) {
    this.onFigures = onFigures;
    this.context = null;
    this.node = null;
    this.fallback = null; // a script processor where AudioWorklet is missing (plain http)
    this.on = false;
  }

  async start() {
    if (this.on) return;
    this.on = true;
    if (!this.context) {
      this.context = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
      if (this.context.audioWorklet) {
        await this.context.audioWorklet.addModule('/app/sound_worklet.js');
        this.node = new AudioWorkletNode(this.context, 'halvek-sound', { numberOfInputs: 0, outputChannelCount: [2] });
        this.node.connect(this.context.destination);
        this.node.port.onmessage = (event) => this.onFigures(event.data);
      } else {
        this.fallback = new ScriptFallback(this.context);
      }
    }
    await this.context.resume();
  }

  stop() {
    this.on = false;
    if (this.context) this.context.suspend();
  }

  // bytes: the frame's payload (a view into the received message).
  play(bytes) {
    if (!this.on || !this.context || bytes.length < 4) return;
    const copy = bytes.slice(0, bytes.length & ~3).buffer;
    if (this.node) this.node.port.postMessage(copy, [copy]);
    else if (this.fallback) this.fallback.take(new Int16Array(copy));
  }
}

// The same jitter buffer on the main thread, for pages the browser keeps from worklets.
class ScriptFallback {
  constructor(context) {
    this.queue = [];
    this.offset = 0;
    this.node = context.createScriptProcessor(1024, 0, 2);
    this.node.onaudioprocess = (event) => this.fill(event.outputBuffer);
    this.node.connect(context.destination);
    this.rate = context.sampleRate;
  }

  queued() {
    return this.queue.reduce((n, b) => n + b.length / 2, 0) - this.offset;
  }

  take(samples) {
    this.queue.push(samples);
    while (this.queued() > 0.25 * this.rate && this.queue.length > 1) { this.queue.shift(); this.offset = 0; }
  }

  fill(buffer) {
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    for (let i = 0; i < left.length; i++) {
      const block = this.queue[0];
      if (!block) { left[i] = right[i] = 0; continue; }
      left[i] = block[this.offset * 2] / 32768;
      right[i] = block[this.offset * 2 + 1] / 32768;
      if (++this.offset * 2 >= block.length) { this.queue.shift(); this.offset = 0; }
    }
  }
}
