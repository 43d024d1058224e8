// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hb {

// The keyboard layout services: the active input source and key translation.
// Key codes are the virtual key codes of the key table (positions on an ANSI keyboard).
// Main thread only.
class KeyboardLayout {
public:
    struct Source {
        std::string id;      // changes when the user switches layouts
        bool hasLayoutData;  // false: no key can be translated
    };

    virtual ~KeyboardLayout() = default;
    // The current keyboard layout input source, or nothing when there is none.
    virtual std::optional<Source> currentSource() = 0;
    // What a key-down of `code` types on the current source with the modifier state
    // (1 command, 2 shift), dead keys off; nothing when the translation fails.
    virtual std::optional<std::u16string> translate(uint16_t code, int modifiers) = 0;
};

namespace layoutmod {
constexpr int command = 1;
constexpr int shift = 2;
} // namespace layoutmod

} // namespace hb
