// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <X11/Xlib.h>

namespace hb {

// Where a window of frame `window` goes so that it lies wholly inside `into`: as near to
// where it was as that allows, its top-left corner inside when it is larger than `into`.
Point placeInside(const Rect& window, const Rect& into);

// Moves every top-level window that shows on `from` wholly into `into` (root coordinates):
// through the window manager (_NET_MOVERESIZE_WINDOW) where one manages the window,
// directly otherwise. X outputs that are switched off leave their windows where they were,
// out of sight; this is called before an extra screen goes. Waits for nothing.
void gatherWindows(Display* display, Window root, const Rect& from, const Rect& into);

} // namespace hb
