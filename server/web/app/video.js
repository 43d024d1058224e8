// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the computer's screen that come over the WebSocket: JPEG pictures,
// drawn as they come, where no WebRTC connection carries the video (rtc.js).
// (Decoding the H.264 stream here with WebCodecs was slower by far on every page that
// offers it: the bench in bench/glass_to_glass.js measures both.)

export class VideoSink {
  // canvas: where pictures are drawn. onSize(w, h): the picture's size changed;
  // onPicture(w, h): a picture was drawn.
  constructor(canvas, { onSize, onPicture }) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    this.onSize = onSize;
    this.onPicture = onPicture || (() => {});
    this.jpegBusy = false;
    this.jpegNext = null;
  }

  reset() {
    this.jpegNext = null;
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
