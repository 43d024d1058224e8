#include "platform/x11/damage_ledger.h"

#include <algorithm>
#include <cstdint>

namespace hb {

namespace {

int64_t area(const PixelRect& r) { return int64_t(r.w) * r.h; }

PixelRect bounds(const PixelRect& a, const PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Adds a part, joined with every part whose common bounds cover no more than the two
// do: one inside another, or neighbours and overlaps of the same width or height.
void join(std::vector<PixelRect>& rects, PixelRect r) {
    for (size_t i = 0; i < rects.size();) {
        PixelRect both = bounds(rects[i], r);
        if (area(both) <= area(rects[i]) + area(r)) {
            r = both;
            rects.erase(rects.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

} // namespace

void DamageLedger::changed(const std::vector<PixelRect>& rects) {
    for (Slot& s : slots_) {
        if (s.all) continue;
        // A part that changes picture after picture (a video, a moving window) is
        // written once, not once for every picture it changed in.
        for (const PixelRect& r : rects) join(s.rects, r);
        if (s.rects.size() > maxRects) {
            s.all = true;
            s.rects.clear();
        }
    }
}

void DamageLedger::changedAll() {
    for (Slot& s : slots_) {
        s.all = true;
        s.rects.clear();
    }
}

void DamageLedger::renew(size_t slot) {
    if (slot < slots_.size()) slots_[slot] = Slot{};
}

std::vector<PixelRect> DamageLedger::take(size_t slot, int width, int height) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    std::vector<PixelRect> out;
    int64_t covered = 0;
    for (const PixelRect& r : s.rects) covered += int64_t(r.w) * r.h;
    if (s.all || covered * 10 >= int64_t(width) * height * 9) out.push_back({0, 0, width, height});
    else out.swap(s.rects);
    s.all = false;
    s.rects.clear();
    return out;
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
