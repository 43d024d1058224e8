// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/pointer_reporter.h"

#include "media/png_encoder.h"
#include "runtime/base64.h"

#include <functional>
#include <string_view>

namespace hb {

namespace {

uint64_t shapeHash(const CursorImage& image) {
    std::string_view pixels(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());
    uint64_t h = std::hash<std::string_view>{}(pixels);
    auto mix = [&h](double v) { h ^= std::hash<double>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(image.pixelWidth);
    mix(image.pixelHeight);
    mix(image.hotSpot.x);
    mix(image.hotSpot.y);
    return h == 0 ? 1 : h; // 0 means "nothing seen yet"
}

} // namespace

void PointerReporter::start() {
    last_ = {-1, -1};
    lastShape_ = 0;
    tick_ = 0;
    if (timer_.pending()) return;
    timer_ = main_.every(1.0 / 60, [this] { poll(); });
}

void PointerReporter::stop() {
    timer_.cancel();
    timer_ = Timer();
}

void PointerReporter::poll() {
    // The command that moved the pointer has reported it already.
    if (clock_.now() - ownMoveAt_() >= 0.05) report(cursor_.position().value_or(Point{}), false);
    if (++tick_ % 6 == 1) lookAtShape();
}

void PointerReporter::lookAtShape() {
    auto image = cursor_.image();
    if (!image) return;
    if (image->points.width < 1 || image->points.height < 1 || image->points.width > 256 ||
        image->points.height > 256)
        return;
    if (image->rgba.empty()) return;
    uint64_t shape = shapeHash(*image);
    if (shape == lastShape_) return;
    lastShape_ = shape;
    auto png = encodePng(image->rgba.data(), image->pixelWidth, image->pixelHeight);
    if (!png) return;
    out_.emitJSON({{"t", "curimg"},
                   {"png", base64(*png)},
                   {"w", image->points.width},
                   {"h", image->points.height},
                   {"hx", image->hotSpot.x},
                   {"hy", image->hotSpot.y}});
}

void PointerReporter::report(Point at, bool force) {
    if (!timer_.pending()) return;
    if (!force && at == last_) return;
    last_ = at;
    Rect r = displays_.targetBounds();
    if (r.width <= 1 || r.height <= 1) return;
    out_.emitJSON({{"t", "cur"},
                   {"x", (at.x - r.minX()) / (r.width - 1)},
                   {"y", (at.y - r.minY()) / (r.height - 1)},
                   {"s", seq_},
                   {"o", owner_}});
}

} // namespace hb
