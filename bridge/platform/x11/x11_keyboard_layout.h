// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/keyboard_layout.h"
#include "platform/x11/x11_keymap.h"

namespace hb {

// The active XKB layout: the input source is the keymap's symbols and the locked
// group; a key code is translated at its position with shift and, for the command
// key, control held (the modifier the command key stands for on X). Dead keys type
// nothing. Main thread only.
class X11KeyboardLayout final : public KeyboardLayout {
public:
    explicit X11KeyboardLayout(X11Keymap& keymap) : keymap_(keymap) {}

    std::optional<Source> currentSource() override;
    std::optional<std::u16string> translate(uint16_t code, int modifiers) override;

private:
    X11Keymap& keymap_;
};

} // namespace hb
