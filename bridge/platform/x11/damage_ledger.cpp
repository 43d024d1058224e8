// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/damage_ledger.h"

#include <algorithm>
#include <cstdint>

namespace hb {

DamageLedger::DamageLedger(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), columns_((width_ + block - 1) / block),
      rows_((height_ + block - 1) / block) {}

DamageLedger::Span DamageLedger::span(const PixelRect& r) const {
    Span s{std::max(0, r.x) / block, std::min(columns_, (r.x + r.w + block - 1) / block), std::max(0, r.y) / block,
           std::min(rows_, (r.y + r.h + block - 1) / block)};
    if (r.w <= 0 || r.h <= 0 || s.x1 <= s.x0 || s.y1 <= s.y0) return {0, 0, 0, 0};
    return s;
}

std::vector<uint8_t>& DamageLedger::slot(size_t index) {
    // A slot first seen needs all.
    while (slots_.size() <= index) slots_.emplace_back(size_t(columns_) * size_t(rows_), uint8_t(1));
    return slots_[index];
}

void DamageLedger::changed(const std::vector<PixelRect>& rects) {
    for (const PixelRect& r : rects) {
        Span s = span(r);
        for (auto& marks : slots_)
            for (int y = s.y0; y < s.y1; ++y)
                std::fill_n(marks.begin() + long(y) * columns_ + s.x0, s.x1 - s.x0, uint8_t(1));
    }
}

void DamageLedger::changedAll() {
    for (auto& marks : slots_) std::fill(marks.begin(), marks.end(), uint8_t(1));
}

void DamageLedger::renew(size_t index) {
    auto& marks = slot(index);
    std::fill(marks.begin(), marks.end(), uint8_t(1));
}

std::vector<PixelRect> DamageLedger::rectsOf(const std::vector<uint8_t>& marks) const {
    std::vector<PixelRect> out;
    // Runs of the row before, as (first column, end column, index in out).
    struct Run {
        int x0, x1;
        size_t rect;
    };
    std::vector<Run> above, here;
    for (int y = 0; y < rows_; ++y) {
        here.clear();
        const uint8_t* row = marks.data() + size_t(y) * columns_;
        size_t a = 0;
        for (int x = 0; x < columns_;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < columns_ && row[x]) ++x;
            while (a < above.size() && above[a].x0 < x0) ++a;
            int top = y * block, bottom = std::min(height_, (y + 1) * block);
            if (a < above.size() && above[a].x0 == x0 && above[a].x1 == x) {
                out[above[a].rect].h = bottom - out[above[a].rect].y;
                here.push_back({x0, x, above[a].rect});
            } else {
                int left = x0 * block, right = std::min(width_, x * block);
                out.push_back({left, top, right - left, bottom - top});
                here.push_back({x0, x, out.size() - 1});
            }
        }
        above.swap(here);
    }
    return out;
}

std::vector<PixelRect> DamageLedger::take(size_t index) {
    auto& marks = slot(index);
    size_t behind = size_t(std::count(marks.begin(), marks.end(), uint8_t(1)));
    std::vector<PixelRect> out;
    if (behind * 10 >= marks.size() * 9 && behind > 0) out.push_back({0, 0, width_, height_});
    else if (behind > 0) out = rectsOf(marks);
    std::fill(marks.begin(), marks.end(), uint8_t(0));
    return out;
}

std::vector<PixelRect> DamageLedger::takeWithin(size_t index, const std::vector<PixelRect>& rects) {
    auto& marks = slot(index);
    std::vector<uint8_t> wanted(marks.size(), 0);
    for (const PixelRect& r : rects) {
        Span s = span(r);
        for (int y = s.y0; y < s.y1; ++y)
            for (int x = s.x0; x < s.x1; ++x) {
                size_t i = size_t(y) * columns_ + size_t(x);
                // |=: a block that two parts share was taken by the first.
                wanted[i] |= marks[i];
                marks[i] = 0;
            }
    }
    return rectsOf(wanted);
}

PixelRect evenClipped(PixelRect r, int width, int height) {
    int x0 = std::max(0, r.x) & ~1, y0 = std::max(0, r.y) & ~1;
    int x1 = std::min(width, (r.x + r.w + 1) & ~1), y1 = std::min(height, (r.y + r.h + 1) & ~1);
    if (x1 <= x0 || y1 <= y0 || r.w <= 0 || r.h <= 0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect scaledReach(PixelRect r, int width, int height, int toWidth, int toHeight) {
    if (width == toWidth && height == toHeight) return r;
    if (width < 1 || height < 1 || r.w < 1 || r.h < 1) return {};
    // A scaled pixel mixes the source pixels around its place: two on each side cover it.
    int x0 = int(int64_t(r.x) * toWidth / width) - 2, y0 = int(int64_t(r.y) * toHeight / height) - 2;
    int x1 = int((int64_t(r.x + r.w) * toWidth + width - 1) / width) + 2;
    int y1 = int((int64_t(r.y + r.h) * toHeight + height - 1) / height) + 2;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, toWidth), y1 = std::min(y1, toHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace hb
