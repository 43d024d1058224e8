// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <vector>

namespace hb {

// Which blocks of a picture are the same as in the picture the encoder took last,
// from what the capture says changed. An encoder can then pass over those blocks
// instead of searching them again: on a desktop most of the screen stays still.
class UnchangedBlocks {
public:
    explicit UnchangedBlocks(int blockSize = 16) : blockSize_(blockSize) {}

    // One byte per block of the picture as coded, `width` x `height` (the picture
    // scaled by `scale`), row by row: 1 where nothing changed. Empty when that cannot
    // be known: the first picture, one of another series or after a gap, or one whose
    // capture does not say.
    const std::vector<uint8_t>& next(const Picture& picture, int width, int height, double scale);
    const std::vector<uint8_t>& next(const Picture& picture) {
        return next(picture, picture.width, picture.height, 1.0);
    }
    // The picture last asked about was not encoded after all, and the series breaks.
    void forget() {
        last_ = 0;
        carried_.clear();
    }
    // The picture last asked about was passed over: what changed in it is still to
    // be coded with the next one.
    void skipped();
    // Of the picture last asked about: the share of blocks that changed (1 when not
    // known), and whether it was the same picture as the one coded before.
    double changedShare() const { return changedShare_; }
    bool repeat() const { return repeat_; }

    int columns(int width) const { return (width + blockSize_ - 1) / blockSize_; }
    int rows(int height) const { return (height + blockSize_ - 1) / blockSize_; }

private:
    void mark(const PixelRect& r, const Picture& picture, int width, int height, double scale);

    int blockSize_;
    uint64_t last_ = 0; // serial of the picture last asked about; 0: none
    std::vector<uint8_t> map_;
    // Changes of pictures passed over since the last coded one, and those the map of
    // the picture last asked about was made from; in picture pixels.
    std::vector<PixelRect> carried_, marked_;
    double changedShare_ = 1;
    bool repeat_ = false;
};

} // namespace hb
