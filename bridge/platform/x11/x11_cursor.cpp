// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_cursor.h"

#include <X11/extensions/Xfixes.h>

namespace hb {

X11Cursor::X11Cursor(X11Connection& connection) : connection_(connection) {
    int event = 0, error = 0;
    fixes_ = XFixesQueryExtension(connection_.display(), &event, &error);
}

std::optional<Point> X11Cursor::position() {
    Window root, child;
    int x, y, wx, wy;
    unsigned int mask;
    if (!XQueryPointer(connection_.display(), connection_.root(), &root, &child, &x, &y, &wx, &wy, &mask))
        return std::nullopt;
    return Point{double(x), double(y)};
}

std::optional<CursorImage> X11Cursor::image() {
    if (!fixes_) return std::nullopt;
    XFixesCursorImage* cursor = XFixesGetCursorImage(connection_.display());
    if (!cursor) return std::nullopt;
    CursorImage image;
    image.pixelWidth = cursor->width;
    image.pixelHeight = cursor->height;
    // X draws the pointer at one pixel per point.
    image.points = {double(cursor->width), double(cursor->height)};
    image.hotSpot = {double(cursor->xhot), double(cursor->yhot)};
    image.rgba.resize(size_t(cursor->width) * cursor->height * 4);
    for (size_t i = 0; i < size_t(cursor->width) * cursor->height; ++i) {
        // Premultiplied ARGB in the low 32 bits; PNG wants it straight.
        uint32_t p = uint32_t(cursor->pixels[i]);
        uint32_t a = p >> 24;
        auto straight = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0; };
        image.rgba[4 * i] = straight((p >> 16) & 0xff);
        image.rgba[4 * i + 1] = straight((p >> 8) & 0xff);
        image.rgba[4 * i + 2] = straight(p & 0xff);
        image.rgba[4 * i + 3] = uint8_t(a);
    }
    XFree(cursor);
    return image;
}

} // namespace hb
