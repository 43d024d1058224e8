// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// Keycodes that the keymap leaves empty, lent out to type characters that no key
// produces. A mapping stays until it has been idle for the hold time, so that clients
// that read the keymap late still see it; when every spare is taken the least recently
// used one is remapped. Pure bookkeeping: the caller writes the keymap.
class SpareKeycodes {
public:
    explicit SpareKeycodes(std::vector<unsigned> free, double hold = 2.0);

    struct Lease {
        unsigned keycode;
        bool remap; // the caller must map `keysym` onto the keycode first
    };
    // The keycode for `keysym`; nothing when there are no spares at all.
    std::optional<Lease> lend(uint32_t keysym, double now);
    // The keycode already lent for `keysym`, now counted as used again; nothing if none is.
    std::optional<unsigned> holding(uint32_t keysym, double now);
    // Keycodes idle for the hold time: the caller maps them back to nothing.
    std::vector<unsigned> expired(double now);
    // Every keycode still mapped (for the final restore).
    std::vector<unsigned> mapped() const;
    bool anyMapped() const { return !mapped().empty(); }
    size_t size() const { return slots_.size(); }

private:
    struct Slot {
        unsigned keycode;
        uint32_t keysym = 0; // 0: empty
        double usedAt = 0;
    };
    std::vector<Slot> slots_;
    double hold_;
};

} // namespace hb
