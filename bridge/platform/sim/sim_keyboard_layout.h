// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/keyboard_layout.h"

#include <map>
#include <utility>

namespace hb {

// A switchable keyboard layout. `keys` maps (key code, modifier state) to what the key
// types; the default is a US layout. `translations` counts translate calls, so tests
// can see when the maps were rebuilt.
class SimKeyboardLayout final : public KeyboardLayout {
public:
    using Keys = std::map<std::pair<uint16_t, int>, std::u16string>;

    SimKeyboardLayout() { useUS(); }

    // US ANSI: letters, digits and punctuation at their key codes, shifted forms with shift,
    // the same characters with command.
    void useUS();
    // Switches to `keys` under a new source identifier.
    void use(std::string sourceId, Keys layoutKeys);

    std::optional<std::string> id = std::string("us");
    bool hasLayoutData = true;
    Keys keys;
    int translations = 0;

    std::optional<Source> currentSource() override {
        if (!id) return std::nullopt;
        return Source{*id, hasLayoutData};
    }
    std::optional<std::u16string> translate(uint16_t code, int modifiers) override;

    // The US layout's keys, for tests that derive other layouts from it.
    static Keys usKeys();
};

} // namespace hb
