// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursor.h"
#include "platform/sim/sim_event_sink.h"

namespace hb {

// The pointer of the sim desktop as the window system shows it: where posted moves put
// it (tests place it through the event sink's `position`), dressed by hand.
class SimCursor final : public Cursor {
public:
    explicit SimCursor(const SimEventSink& pointer) : pointer_(pointer) {}

    bool readable = true; // false: the position cannot be read
    std::optional<CursorImage> shape;

    std::optional<Point> position() override {
        if (!readable) return std::nullopt;
        return pointer_.position;
    }
    std::optional<CursorImage> image() override { return shape; }

    // A solid square arrow stand-in of `side` points with its hot spot at (hx, hy).
    static CursorImage square(int side, uint8_t red, double hx = 0, double hy = 0) {
        CursorImage image;
        image.pixelWidth = image.pixelHeight = side;
        image.points = {double(side), double(side)};
        image.hotSpot = {hx, hy};
        image.rgba.resize(size_t(side) * side * 4);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = red;
            image.rgba[i + 3] = 255;
        }
        return image;
    }

private:
    const SimEventSink& pointer_;
};

} // namespace hb
