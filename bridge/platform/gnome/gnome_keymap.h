// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/keyboard_layout.h"

#include <cstdint>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;

namespace hb {

// The keyboard layout GNOME gives the compositor: the first keyboard input source of
// the user's settings (org.gnome.desktop.input-sources), "us" where none is set,
// compiled with xkbcommon on the evdev rules that mutter uses too. Read anew when the
// setting changes.
class GnomeKeymap {
public:
    GnomeKeymap();
    ~GnomeKeymap();
    GnomeKeymap(const GnomeKeymap&) = delete;
    GnomeKeymap& operator=(const GnomeKeymap&) = delete;

    // Reads the setting again and compiles the keymap when it changed: once for each key
    // or text to type, not for each character (every reading opens the settings).
    void refresh();
    // The accessors answer for the keymap as last refreshed.
    // "xkb:us", "xkb:de+nodeadkeys"; nothing when no keymap could be made.
    std::optional<std::string> sourceId();
    // The evdev code of an XKB key name ("AC01"); nothing when the keymap lacks it.
    std::optional<uint32_t> evdevCodeOf(const char* position);
    uint32_t keysymAt(const char* position, bool shift, bool control);
    // True when some key of the first group types `keysym`, at any level.
    bool types(uint32_t keysym);

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    std::string source_;
};

class GnomeKeyboardLayout final : public KeyboardLayout {
public:
    explicit GnomeKeyboardLayout(GnomeKeymap& keymap) : keymap_(keymap) {}
    std::optional<Source> currentSource() override;
    std::optional<std::u16string> translate(uint16_t code, int modifiers) override;

private:
    GnomeKeymap& keymap_;
};

} // namespace hb
