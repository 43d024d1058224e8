// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the computer's sound: 16-bit stereo blocks at 48 kHz into a small ring
// buffer. It starts playing once a little sound has gathered (the jitter buffer)
// and drops the oldest sound when the network brings too much at once.

const TARGET = 0.06; // seconds gathered before playing starts
const MOST = 0.25; // seconds kept at most

class HalvekSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.size = Math.ceil(sampleRate * 1.0);
    this.left = new Float32Array(this.size);
    this.right = new Float32Array(this.size);
    this.read = 0;
    this.count = 0;
    this.playing = false;
    this.played = 0; // sample frames played, for the page's figures
    this.dry = 0; // times the buffer ran dry while playing
    this.calls = 0;
    this.port.onmessage = (event) => this.take(new Int16Array(event.data));
  }

  take(samples) {
    const frames = samples.length >> 1;
    for (let i = 0; i < frames; i++) {
      const at = (this.read + this.count) % this.size;
      this.left[at] = samples[2 * i] / 32768;
      this.right[at] = samples[2 * i + 1] / 32768;
      if (this.count < this.size) this.count++;
      else this.read = (this.read + 1) % this.size;
    }
    const most = Math.floor(MOST * sampleRate);
    if (this.count > most) {
      this.read = (this.read + this.count - most) % this.size;
      this.count = most;
    }
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    if (!this.playing && this.count >= TARGET * sampleRate) this.playing = true;
    for (let i = 0; i < left.length; i++) {
      if (this.playing && this.count > 0) {
        left[i] = this.left[this.read];
        if (right) right[i] = this.right[this.read];
        this.read = (this.read + 1) % this.size;
        this.count--;
        this.played++;
      } else {
        left[i] = 0;
        if (right) right[i] = 0;
      }
    }
    // Ran dry: gather again before playing, so one late block does not crackle on.
    if (this.count === 0 && this.playing) {
      this.playing = false;
      this.dry++;
    }
    if (++this.calls % 32 === 0) this.port.postMessage({ played: this.played, dry: this.dry });
    return true;
  }
}

registerProcessor('halvek-sound', HalvekSound);
