// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/layout.h"

#include "input/key_table.h"
#include "input/unicode_text.h"

namespace hb {

std::optional<uint16_t> Layout::code(const std::string& character, bool command) {
    auto source = services_.currentSource();
    if (!source) return std::nullopt;
    if (source->id != id_ || plain_.empty()) {
        id_ = source->id;
        plain_ = keyMap(*source, false);
        withCommand_ = keyMap(*source, true);
    }
    if (command) {
        auto it = withCommand_.find(character);
        if (it != withCommand_.end()) return it->second;
    }
    auto it = plain_.find(character);
    if (it != plain_.end()) return it->second;
    return std::nullopt;
}

Layout::KeyMap Layout::keyMap(const KeyboardLayout::Source& source, bool command) {
    KeyMap map;
    if (!source.hasLayoutData) return map;
    int base = command ? layoutmod::command : 0;
    // Unshifted first, then shifted; lower codes before higher: the first entry wins.
    for (int modifiers : {base, base | layoutmod::shift}) {
        for (uint16_t code = 0; code <= 50; ++code) {
            if (code == keycode::returnKey || code == keycode::tab || code == keycode::space) continue;
            auto typed = services_.translate(code, modifiers);
            if (!typed || typed->size() != 1) continue;
            map.emplace(lowerCase(toUtf8(*typed)), code);
        }
    }
    return map;
}

} // namespace hb
