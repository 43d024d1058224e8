// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/spare_keycodes.h"

#include <algorithm>

namespace hb {

SpareKeycodes::SpareKeycodes(std::vector<unsigned> free, double hold) : hold_(hold) {
    for (unsigned k : free) slots_.push_back(Slot{k});
}

std::optional<SpareKeycodes::Lease> SpareKeycodes::lend(uint32_t keysym, double now) {
    if (slots_.empty()) return std::nullopt;
    for (Slot& s : slots_) {
        if (s.keysym == keysym) {
            s.usedAt = now;
            return Lease{s.keycode, false};
        }
    }
    // An empty slot first, else the one idle longest.
    auto pick = std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
        if ((a.keysym == 0) != (b.keysym == 0)) return a.keysym == 0;
        return a.usedAt < b.usedAt;
    });
    pick->keysym = keysym;
    pick->usedAt = now;
    return Lease{pick->keycode, true};
}

std::optional<unsigned> SpareKeycodes::holding(uint32_t keysym, double now) {
    for (Slot& s : slots_) {
        if (s.keysym == keysym && keysym != 0) {
            s.usedAt = now;
            return s.keycode;
        }
    }
    return std::nullopt;
}

std::vector<unsigned> SpareKeycodes::expired(double now) {
    std::vector<unsigned> out;
    for (Slot& s : slots_) {
        if (s.keysym != 0 && now - s.usedAt >= hold_) {
            s.keysym = 0;
            out.push_back(s.keycode);
        }
    }
    return out;
}

std::vector<unsigned> SpareKeycodes::mapped() const {
    std::vector<unsigned> out;
    for (const Slot& s : slots_)
        if (s.keysym != 0) out.push_back(s.keycode);
    return out;
}

} // namespace hb
