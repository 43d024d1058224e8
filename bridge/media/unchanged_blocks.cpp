#include "media/unchanged_blocks.h"

#include <algorithm>

namespace hb {

const std::vector<uint8_t>& UnchangedBlocks::next(const Picture& picture) {
    uint64_t last = last_;
    last_ = picture.serial;
    map_.clear();
    changedShare_ = 1;
    repeat_ = false;
    if (picture.serial == 0 || last == 0) return map_;
    repeat_ = picture.serial == last; // the same picture encoded once more
    if (!repeat_ && picture.serial != last + 1) return map_;
    int cols = columns(picture), rowCount = rows(picture);
    map_.assign(size_t(cols) * size_t(rowCount), 1);
    changedShare_ = 0;
    if (repeat_) return map_;
    for (const PixelRect& r : picture.changes) {
        int x0 = std::clamp(r.x, 0, picture.width), x1 = std::clamp(r.x + r.w, 0, picture.width);
        int y0 = std::clamp(r.y, 0, picture.height), y1 = std::clamp(r.y + r.h, 0, picture.height);
        if (x1 <= x0 || y1 <= y0) continue;
        int c0 = x0 / blockSize_, c1 = (x1 - 1) / blockSize_;
        for (int row = y0 / blockSize_; row <= (y1 - 1) / blockSize_; ++row)
            std::fill(map_.begin() + row * cols + c0, map_.begin() + row * cols + c1 + 1, uint8_t(0));
    }
    changedShare_ = double(std::count(map_.begin(), map_.end(), uint8_t(0))) / double(map_.size());
    return map_;
}

} // namespace hb
