// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hb {

// Which parts of each reused picture are out of date. The capture keeps one screen
// image and a few pictures made from it; a picture that comes back into use needs only
// what changed in the image since it was last written. Kept per block of 16x16 pixels,
// so that a picture written in several steps is written once where the steps overlap.
// Pure bookkeeping: one thread.
class DamageLedger {
public:
    // The side of a block, in pixels.
    static constexpr int block = 16;
    // Beyond this many rectangles of damage the screen is read whole.
    static constexpr size_t maxRects = 256;

    // For an area of width x height pixels.
    DamageLedger(int width = 0, int height = 0);

    // The image changed in these rectangles: every picture is behind by them.
    void changed(const std::vector<PixelRect>& rects);
    // The whole image changed.
    void changedAll();
    // Slot holds a new picture now: it needs everything.
    void renew(size_t slot);
    // What picture `slot` needs to catch up with the image, as rectangles of whole
    // blocks (clipped to the area); afterwards it counts as current. A slot never seen
    // before needs all, and one that needs most of the area is written whole.
    std::vector<PixelRect> take(size_t slot);
    // The same, for the blocks that touch `rects` only: the rest stays behind.
    std::vector<PixelRect> takeWithin(size_t slot, const std::vector<PixelRect>& rects);

private:
    // Blocks of the area that `r` touches: first and end column and row.
    struct Span {
        int x0, x1, y0, y1;
    };
    Span span(const PixelRect& r) const;
    std::vector<uint8_t>& slot(size_t index);
    // The marked blocks of `marks` as rectangles, rows of equal runs joined.
    std::vector<PixelRect> rectsOf(const std::vector<uint8_t>& marks) const;

    int width_, height_, columns_, rows_;
    std::vector<std::vector<uint8_t>> slots_; // per slot, per block: 1 when behind
};

// Widens a rectangle to even corners (whole 2x2 chroma blocks) and clips it to the
// area; empty when nothing is left.
PixelRect evenClipped(PixelRect r, int width, int height);

// The pixels of a picture scaled (bilinear) from width x height to toWidth x toHeight
// that a change in `r` can reach; `r` itself when nothing is scaled.
PixelRect scaledReach(PixelRect r, int width, int height, int toWidth, int toHeight);

} // namespace hb
