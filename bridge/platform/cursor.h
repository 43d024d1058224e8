// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// The system pointer's image: straight (not premultiplied) RGBA rows, top to bottom.
struct CursorImage {
    int pixelWidth = 0;
    int pixelHeight = 0;
    Size points;   // size in points
    Point hotSpot; // in points from the top-left corner
    std::vector<uint8_t> rgba;
};

// The pointer as the window system sees it. Main thread.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Global position in points; none when it cannot be read.
    virtual std::optional<Point> position() = 0;
    virtual std::optional<CursorImage> image() = 0;
};

} // namespace hb
