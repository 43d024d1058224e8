// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hb {

// How a virtual key code of the key table reaches X: keys that type characters by
// their position on the keyboard (an XKB key name, so shortcuts follow the user's
// layout exactly as the layout maps found them), the others by keysym. `keysym` is
// also the fallback when a keymap lacks the position.
struct X11Key {
    uint16_t code;
    const char* position; // XKB key name; nullptr for keys reached by keysym only
    uint32_t keysym;      // the key's keysym on a US layout
};

// Nothing for codes outside the table.
const X11Key* x11Key(uint16_t code);

} // namespace hb
