// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a finger's moves coming to the element it started on, also outside it. A
// pointer the browser no longer knows (lifted already) cannot be captured: that is fine.
export function capture(element, pointerId) {
  try {
    element.setPointerCapture(pointerId);
  } catch { /* gone already */ }
}
