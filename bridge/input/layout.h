// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/keyboard_layout.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace hb {

// The character-to-key maps of the active keyboard layout, built lazily and rebuilt
// when the input source changes. Main thread only.
class Layout {
public:
    using KeyMap = std::map<std::string, uint16_t>; // lower-case character (UTF-8) to key code

    explicit Layout(KeyboardLayout& services) : services_(services) {}

    // The key that types `character` (one lower-case character) on the active layout,
    // from the command map first when `command` is set.
    std::optional<uint16_t> code(const std::string& character, bool command);
    // The map of `source`, without or with the command key held.
    KeyMap keyMap(const KeyboardLayout::Source& source, bool command);

    const std::string& id() const { return id_; }

private:
    KeyboardLayout& services_;
    std::string id_;
    KeyMap plain_;
    KeyMap withCommand_;
};

} // namespace hb
