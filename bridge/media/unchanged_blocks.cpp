// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/unchanged_blocks.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {
// Beyond this many carried rectangles the blocks are searched afresh: cheaper than
// keeping track of noise.
constexpr size_t maxCarried = 256;
} // namespace

void UnchangedBlocks::mark(const PixelRect& r, const Picture& picture, int width, int height, double scale) {
    int x0 = std::clamp(r.x, 0, picture.width), x1 = std::clamp(r.x + r.w, 0, picture.width);
    int y0 = std::clamp(r.y, 0, picture.height), y1 = std::clamp(r.y + r.h, 0, picture.height);
    if (x1 <= x0 || y1 <= y0) return;
    if (scale != 1.0) {
        // A scaled pixel draws on its neighbours: one more on each side.
        x0 = std::max(0, int(std::floor(x0 * scale)) - 1), x1 = std::min(width, int(std::ceil(x1 * scale)) + 1);
        y0 = std::max(0, int(std::floor(y0 * scale)) - 1), y1 = std::min(height, int(std::ceil(y1 * scale)) + 1);
    }
    int cols = columns(width);
    int c0 = x0 / blockSize_, c1 = (x1 - 1) / blockSize_;
    for (int row = y0 / blockSize_; row <= (y1 - 1) / blockSize_; ++row)
        std::fill(map_.begin() + row * cols + c0, map_.begin() + row * cols + c1 + 1, uint8_t(0));
}

const std::vector<uint8_t>& UnchangedBlocks::next(const Picture& picture, int width, int height, double scale) {
    uint64_t last = last_;
    last_ = picture.serial;
    map_.clear();
    marked_.clear();
    changedShare_ = 1;
    repeat_ = false;
    bool chained = picture.serial != 0 && last != 0 && (picture.serial == last || picture.serial == last + 1);
    if (!chained) {
        carried_.clear();
        return map_;
    }
    repeat_ = picture.serial == last && carried_.empty(); // the same picture coded once more
    map_.assign(size_t(columns(width)) * size_t(rows(height)), 1);
    changedShare_ = 0;
    if (repeat_) return map_;
    marked_.swap(carried_);
    if (picture.serial != last) marked_.insert(marked_.end(), picture.changes.begin(), picture.changes.end());
    for (const PixelRect& r : marked_) mark(r, picture, width, height, scale);
    changedShare_ = double(std::count(map_.begin(), map_.end(), uint8_t(0))) / double(map_.size());
    return map_;
}

void UnchangedBlocks::skipped() {
    if (last_ == 0) return;
    if (map_.empty() || marked_.size() > maxCarried) {
        forget();
        return;
    }
    // What the map marked is still to be coded with the next picture.
    carried_.swap(marked_);
}

} // namespace hb
