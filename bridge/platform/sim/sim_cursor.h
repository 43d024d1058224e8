#pragma once

#include "platform/cursor.h"

namespace hb {

// A pointer that tests place and dress by hand.
class SimCursor final : public Cursor {
public:
    std::optional<Point> where = Point{0, 0};
    std::optional<CursorImage> shape;

    std::optional<Point> position() override { return where; }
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
};

} // namespace hb
