// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';
// A virtual clock with timers that fire only when it is advanced.

function virtualTime(start = 1_000_000) {
  let now = start;
  let next = 1;
  const timers = new Map();
  const add = (fn, ms, every) => {
    const id = next++;
    timers.set(id, { at: now + Math.max(0, ms), fn, every });
    return { id, unref() {} };
  };
  const remove = (handle) => { if (handle) timers.delete(handle.id ?? handle); };
  return {
    now: () => now,
    timers: {
      setTimeout: (fn, ms) => add(fn, ms, 0),
      clearTimeout: remove,
      setInterval: (fn, ms) => add(fn, ms, Math.max(1, ms)),
      clearInterval: remove,
    },
    // Runs everything that falls due within `ms`, in time order.
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let due = null;
        for (const entry of timers) if (entry[1].at <= end && (!due || entry[1].at < due[1].at)) due = entry;
        if (!due) break;
        const [id, timer] = due;
        now = timer.at;
        if (timer.every) timer.at += timer.every;
        else timers.delete(id);
        timer.fn();
      }
      now = end;
    },
    pending: () => timers.size,
  };
}

module.exports = { virtualTime };
