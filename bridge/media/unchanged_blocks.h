#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <vector>

namespace hb {

// Which blocks of a picture are the same as in the picture the encoder took just
// before it, from what the capture says changed. An encoder can then pass over those
// blocks instead of searching them again: on a desktop most of the screen stays still.
class UnchangedBlocks {
public:
    explicit UnchangedBlocks(int blockSize = 16) : blockSize_(blockSize) {}

    // One byte per block, row by row, `columns(picture)` to a row: 1 where nothing
    // changed. Empty when that cannot be known: the first picture, one of another
    // series or after a gap, or one whose capture does not say.
    const std::vector<uint8_t>& next(const Picture& picture);
    // The picture last asked about was not encoded after all.
    void forget() { last_ = 0; }
    // Of the picture last asked about: the share of blocks that changed (1 when not
    // known), and whether it was the same picture as the one before.
    double changedShare() const { return changedShare_; }
    bool repeat() const { return repeat_; }

    int columns(const Picture& picture) const { return (picture.width + blockSize_ - 1) / blockSize_; }
    int rows(const Picture& picture) const { return (picture.height + blockSize_ - 1) / blockSize_; }

private:
    int blockSize_;
    uint64_t last_ = 0; // serial of the picture last encoded; 0: none
    std::vector<uint8_t> map_;
    double changedShare_ = 1;
    bool repeat_ = false;
};

} // namespace hb
