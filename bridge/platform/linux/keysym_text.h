// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// What a key with this Unicode value (xkb_keysym_to_utf32) types, as UTF-16: nothing for 0
// (a dead key or a function key).
inline std::u16string typedText(uint32_t ucs) {
    std::u16string out;
    if (ucs == 0) return out;
    if (ucs < 0x10000) {
        out.push_back(char16_t(ucs));
    } else {
        ucs -= 0x10000;
        out.push_back(char16_t(0xD800 + (ucs >> 10)));
        out.push_back(char16_t(0xDC00 + (ucs & 0x3FF)));
    }
    return out;
}

// The keysym of a media key (the key code of a system-defined event); 0 for any other.
uint32_t mediaKeysym(int code);

// Wheel clicks for a scroll of `pixels`, three to 160 pixels; the rest is carried in
// `carried` to the next scroll, and turning round drops what was carried the other way.
inline int wheelClicks(double& carried, int32_t pixels) {
    if ((carried > 0 && pixels < 0) || (carried < 0 && pixels > 0)) carried = 0;
    carried += pixels * (3.0 / 160.0);
    int whole = int(carried);
    carried -= whole;
    return whole;
}

// One character to type: its code point and the keysym that types it (0, NoSymbol,
// where no keysym names it).
struct TypedKey {
    char32_t point;
    uint32_t keysym;
};

// Typing `text` (UTF-16) key by key: a line break ("\r\n", "\r" or "\n") is Return, a
// tab Tab and a backspace BackSpace; other control characters are left out.
std::vector<TypedKey> typedKeys(const std::u16string& text);

} // namespace hb
