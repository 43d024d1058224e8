// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keysym_text.h"

#include <xkbcommon/xkbcommon.h>

namespace hb {

uint32_t mediaKeysym(int code) {
    switch (code) {
    case 0: return XKB_KEY_XF86AudioRaiseVolume;
    case 1: return XKB_KEY_XF86AudioLowerVolume;
    case 2: return XKB_KEY_XF86MonBrightnessUp;
    case 3: return XKB_KEY_XF86MonBrightnessDown;
    case 7: return XKB_KEY_XF86AudioMute;
    case 16: return XKB_KEY_XF86AudioPlay;
    case 17: return XKB_KEY_XF86AudioNext;
    case 18: return XKB_KEY_XF86AudioPrev;
    default: return 0;
    }
}

std::vector<TypedKey> typedKeys(const std::u16string& text) {
    std::u32string points;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        points.push_back(u);
    }
    std::vector<TypedKey> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        char32_t cp = points[i];
        uint32_t sym;
        if (cp == '\r' || cp == '\n') {
            sym = XKB_KEY_Return;
            if (cp == '\r' && i + 1 < points.size() && points[i + 1] == '\n') ++i; // one line break
        } else if (cp == '\t') {
            sym = XKB_KEY_Tab;
        } else if (cp == '\b') {
            sym = XKB_KEY_BackSpace;
        } else if (cp < 0x20 || cp == 0x7F) {
            continue;
        } else {
            sym = xkb_utf32_to_keysym(cp);
        }
        keys.push_back({cp, sym});
    }
    return keys;
}

} // namespace hb
