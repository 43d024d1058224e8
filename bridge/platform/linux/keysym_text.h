#pragma once

#include <cstdint>
#include <string>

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

} // namespace hb
