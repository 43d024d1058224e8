// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the device's screen on while a mode that shows the computer's screen is in use:
// the Screen Wake Lock where the browser offers it (secure pages), else a muted inline
// video that loops, which browsers treat as something being watched.

const SOURCES = [['/app/awake.webm', 'video/webm'], ['/app/awake.mp4', 'video/mp4']];

export class KeepAwake {
  constructor(video) {
    this.video = video;
    this.lock = null;
    this.wanted = false;
    this.how = ''; // 'wakelock', 'video' or '' while nothing holds the screen on
    this.source = null; // a blob address: no byte ranges needed from the server
  }

  async hold() {
    this.wanted = true;
    if (this.how === 'wakelock' || (this.how === 'video' && !this.video.paused)) return this.how;
    this.how = '';
    if (navigator.wakeLock) {
      try {
        const lock = await navigator.wakeLock.request('screen');
        if (!this.wanted) {
          lock.release().catch(() => {});
          return '';
        }
        this.lock = lock;
        this.how = 'wakelock';
        // The browser lets it go when the page is hidden; showing the page again asks anew.
        lock.addEventListener('release', () => {
          if (this.lock !== lock) return;
          this.lock = null;
          this.how = '';
        });
        return this.how;
      } catch { /* refused (battery saver, a frame): the video below */ }
    }
    return this.loop();
  }

  async loop() {
    const video = this.video;
    try {
      if (!this.source) {
        const type = SOURCES.find(([, kind]) => video.canPlayType(kind));
        if (!type) return '';
        const answer = await fetch(type[0]);
        if (!answer.ok) return '';
        this.source = URL.createObjectURL(await answer.blob());
      }
      if (!this.wanted) return '';
      video.muted = true;
      video.loop = true;
      video.playsInline = true;
      if (video.src !== this.source) video.src = this.source;
      await video.play();
      if (!this.wanted) {
        video.pause();
        return '';
      }
      this.how = 'video';
    } catch {
      this.how = '';
    }
    return this.how;
  }

  release() {
    this.wanted = false;
    if (this.lock) this.lock.release().catch(() => {});
    this.lock = null;
    this.video.pause();
    this.how = '';
  }
}
