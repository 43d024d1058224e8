// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;

namespace hb {

// The server's XKB keymap as xkbcommon sees it, fetched again when the layout changes.
// Shared by the event sink (positions to keycodes) and the keyboard layout (what keys
// type). Main thread only.
class X11Keymap {
public:
    explicit X11Keymap(Display* display);
    ~X11Keymap();
    X11Keymap(const X11Keymap&) = delete;
    X11Keymap& operator=(const X11Keymap&) = delete;

    bool usable() const { return keymap_ != nullptr; }
    // The symbols of the keymap and the active group, e.g. "pc+us+inet(evdev)#0";
    // fetches the keymap anew when it changed. Nothing without XKB.
    std::optional<std::string> sourceId();
    // The keycode of an XKB key name ("AC01"), 0 when the keymap has none.
    unsigned keycodeOf(const char* position);
    // The keysym a keycode produces in the active group with shift and/or control held.
    uint32_t keysymAt(unsigned keycode, bool shift, bool control);
    int group() const { return group_; }

private:
    void fetch();

    Display* display_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    int32_t device_ = -1;
    std::string symbols_;
    int group_ = 0;
};

} // namespace hb
