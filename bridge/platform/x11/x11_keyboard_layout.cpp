// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_keyboard_layout.h"

#include "platform/linux/keysym_text.h"
#include "platform/x11/x11_key_codes.h"

#include <xkbcommon/xkbcommon.h>

namespace hb {

std::optional<KeyboardLayout::Source> X11KeyboardLayout::currentSource() {
    auto id = keymap_.sourceId();
    if (!id) return std::nullopt;
    return Source{*id, keymap_.usable()};
}

std::optional<std::u16string> X11KeyboardLayout::translate(uint16_t code, int modifiers) {
    const X11Key* key = x11Key(code);
    if (!key || !key->position) return std::nullopt;
    unsigned keycode = keymap_.keycodeOf(key->position);
    if (!keycode) return std::nullopt;
    uint32_t sym = keymap_.keysymAt(keycode, modifiers & layoutmod::shift, modifiers & layoutmod::command);
    uint32_t ucs = xkb_keysym_to_utf32(sym);
    return typedText(ucs);
}

} // namespace hb
