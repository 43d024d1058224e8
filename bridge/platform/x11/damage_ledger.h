#pragma once

#include "platform/picture.h"

#include <cstddef>
#include <vector>

namespace hb {

// Which parts of each reused picture are out of date. The capture keeps one screen
// image and a few pictures made from it; a picture that comes back into use needs only
// what changed in the image since it was last written. Pure bookkeeping: one thread.
class DamageLedger {
public:
    // Beyond this many rectangles a picture is simply written whole.
    static constexpr size_t maxRects = 256;

    // The image changed in these rectangles: every picture is behind by them.
    void changed(const std::vector<PixelRect>& rects);
    // The whole image changed.
    void changedAll();
    // Slot holds a new picture now: it needs everything.
    void renew(size_t slot);
    // What picture `slot` needs to catch up with the image, in an area of width x
    // height; afterwards it counts as current. A slot never seen before needs all, and
    // so does one whose parts add up to most of the area.
    std::vector<PixelRect> take(size_t slot, int width, int height);

private:
    struct Slot {
        bool all = true;
        std::vector<PixelRect> rects;
    };
    std::vector<Slot> slots_;
};

// Widens a rectangle to even corners (whole 2x2 chroma blocks) and clips it to the
// area; empty when nothing is left.
PixelRect evenClipped(PixelRect r, int width, int height);

// The pixels of a picture scaled (bilinear) from width x height to toWidth x toHeight
// that a change in `r` can reach; `r` itself when nothing is scaled.
PixelRect scaledReach(PixelRect r, int width, int height, int toWidth, int toHeight);

} // namespace hb
