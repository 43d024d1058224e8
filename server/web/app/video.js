// Pictures of the computer's screen: H.264 through WebCodecs, JPEG pictures as they
// come when video cannot be decoded here.

// A key frame: flags byte (bit 0 key, bit 2 H.265), delay byte, then the parameter
// sets and the picture, each NAL unit after a 00 00 00 01 start code.
export function parseVideoPayload(bytes) {
  if (bytes.length < 2) return null;
  return { key: (bytes[0] & 1) === 1, hevc: (bytes[0] & 4) === 4, delay: bytes[1], data: bytes.subarray(2) };
}

// The NAL units of an Annex B stream (3- or 4-byte start codes).
export function* nalUnits(data) {
  let start = -1;
  for (let i = 0; i + 2 < data.length; i++) {
    if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 1) {
      if (start >= 0) yield data.subarray(start, data[i - 1] === 0 ? i - 1 : i);
      start = i + 3;
      i += 2;
    }
  }
  if (start >= 0 && start < data.length) yield data.subarray(start);
}

// "avc1.PPCCLL" from the sequence parameter set, as WebCodecs wants it.
export function h264Codec(data) {
  for (const nal of nalUnits(data)) {
    if ((nal[0] & 0x1f) === 7 && nal.length >= 4) {
      return 'avc1.' + [nal[1], nal[2], nal[3]].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
  }
  return null;
}

export class VideoSink {
  // canvas: where pictures are drawn. onSize(w, h): the picture's size changed.
  // onFailure(text): video cannot be decoded here (then JPEG is asked for).
  // askKeyframe(): the decoder lost its place.
  constructor(canvas, { onSize, onFailure, askKeyframe, onPicture }) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    this.onSize = onSize;
    this.onFailure = onFailure;
    this.askKeyframe = askKeyframe;
    this.onPicture = onPicture || (() => {});
    this.decoder = null;
    this.codec = null;
    this.waitKey = true;
    this.timestamp = 0;
    this.pending = null; // the newest picture not yet drawn
    this.jpegBusy = false;
    this.jpegNext = null;
    this.encodeDelay = 0;
    this.chain = Promise.resolve();
  }

  static canDecode() {
    return typeof window.VideoDecoder === 'function' && typeof window.EncodedVideoChunk === 'function';
  }

  reset() {
    this.closeDecoder();
    this.waitKey = true;
  }

  closeDecoder() {
    if (this.decoder && this.decoder.state !== 'closed') {
      try { this.decoder.close(); } catch { /* closed already */ }
    }
    this.decoder = null;
    this.codec = null;
  }

  // In arrival order, also while a key frame waits for the decoder to be set up.
  video(bytes) {
    this.chain = this.chain.then(() => this.decodeVideo(bytes));
  }

  async decodeVideo(bytes) {
    const frame = parseVideoPayload(bytes);
    if (!frame) return;
    this.encodeDelay = frame.delay;
    if (frame.hevc) {
      this.onFailure('The computer sent H.265 video, which this browser cannot show here.');
      return;
    }
    if (this.waitKey && !frame.key) return;
    if (frame.key) {
      const codec = h264Codec(frame.data);
      if (codec && codec !== this.codec) await this.configure(codec);
      this.waitKey = false;
    }
    if (!this.decoder || this.decoder.state !== 'configured') return;
    // The decoder falls behind: drop until the next key frame rather than lag.
    if (this.decoder.decodeQueueSize > 8 && !frame.key) {
      this.waitKey = true;
      this.askKeyframe();
      return;
    }
    this.timestamp += 16_667;
    try {
      this.decoder.decode(new EncodedVideoChunk({ type: frame.key ? 'key' : 'delta', timestamp: this.timestamp, data: frame.data }));
    } catch {
      this.recover();
    }
  }

  async configure(codec) {
    this.closeDecoder();
    const config = { codec, optimizeForLatency: true };
    try {
      const support = await VideoDecoder.isConfigSupported(config);
      if (!support.supported) throw new Error('unsupported');
    } catch {
      this.onFailure(`This browser cannot decode ${codec} video; showing still pictures instead.`);
      return;
    }
    this.decoder = new VideoDecoder({
      output: (picture) => this.show(picture),
      error: () => this.recover(),
    });
    this.decoder.configure(config);
    this.codec = codec;
  }

  recover() {
    this.closeDecoder();
    this.waitKey = true;
    this.askKeyframe();
  }

  show(picture) {
    // Only the newest picture is drawn, once per display refresh.
    if (this.pending) this.pending.close();
    this.pending = picture;
    requestAnimationFrame(() => {
      const p = this.pending;
      if (!p) return;
      this.pending = null;
      this.draw(p, p.displayWidth, p.displayHeight);
      p.close();
    });
  }

  draw(image, w, h) {
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
      this.onSize(w, h);
    }
    this.context.drawImage(image, 0, 0, w, h);
    this.onPicture(w, h);
  }

  jpeg(bytes) {
    // Decoding is asynchronous: keep only the newest picture while one decodes.
    if (this.jpegBusy) {
      this.jpegNext = bytes;
      return;
    }
    this.jpegBusy = true;
    createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }))
      .then((bitmap) => {
        this.draw(bitmap, bitmap.width, bitmap.height);
        bitmap.close();
      })
      .catch(() => { /* a broken picture: the next one replaces it */ })
      .finally(() => {
        this.jpegBusy = false;
        const next = this.jpegNext;
        this.jpegNext = null;
        if (next) this.jpeg(next);
      });
  }
}
