// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/probe_clock.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {
double oneDecimal(double v) { return std::round(v * 10.0) / 10.0; }
} // namespace

void ProbeClock::asked(bool white) {
    std::lock_guard lock(lock_);
    askedAt_ = clock_.now();
    white_ = white;
    waiting_ = true;
    encodingPTS_.reset();
}

void ProbeClock::captured(const Picture& picture, double pts, double pixelsPerPoint) {
    std::lock_guard lock(lock_);
    if (!waiting_ || picture.planes < 1) return;
    if (picture.width < 1 || picture.height < 1) return;
    int p = int(pixelsPerPoint * 48);
    int k = std::max(0, std::min({p, picture.height - 1, picture.width - 1}));
    const uint8_t* row = picture.plane(0) + size_t(k) * size_t(picture.stride[0]);
    // Video pictures: the luma there; JPEG-mode (BGRA) ones: the mean of its colours.
    int v = picture.format == PixelFormat::nv12 ? row[k] : (row[4 * k] + row[4 * k + 1] + row[4 * k + 2]) / 3;
    if ((white_ && v > 160) || (!white_ && v < 90)) {
        waiting_ = false;
        capturedMs_ = (clock_.now() - askedAt_) * 1000.0;
        encodingPTS_ = pts;
    }
}

void ProbeClock::encoded(double pts) {
    double cap, askedAt, now;
    {
        std::lock_guard lock(lock_);
        if (!encodingPTS_ || pts < *encodingPTS_) return;
        encodingPTS_.reset();
        cap = capturedMs_;
        askedAt = askedAt_;
        now = clock_.now();
    }
    out_.emitJSON({{"t", "probed"}, {"cap", oneDecimal(cap)}, {"out", oneDecimal((now - askedAt) * 1000.0)}});
}

} // namespace hb
