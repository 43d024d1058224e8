// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/picture_timings.h"

#include <algorithm>

namespace hb {

namespace {
const char* names[PictureTimings::count] = {"grab", "convert", "wait", "encode", "write", "delay", "ahead"};
}

void PictureTimings::add(Stage stage, double seconds) {
    std::lock_guard guard(lock_);
    Sum& s = sums_[stage];
    s.total += seconds;
    s.max = std::max(s.max, seconds);
    ++s.n;
}

void PictureTimings::levers(const RateLevers& levers) {
    std::lock_guard guard(lock_);
    // A new encoder counts from 0 again.
    if (levers.taken < levers_.taken) leversBefore_ = {};
    levers_ = levers;
}

void PictureTimings::picture() {
    std::string text;
    {
        std::lock_guard guard(lock_);
        ++pictures_;
        double now = clock_.now();
        if (now - since_ < period_) return;
        text = line(now);
        since_ = now;
        pictures_ = 0;
        sums_ = {};
        leversBefore_ = levers_;
    }
    std::fprintf(sink_, "%s\n", text.c_str());
    std::fflush(sink_);
}

std::string PictureTimings::line(double now) const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "picture path: %d pictures in %.1f s, ms mean/max:", pictures_, now - since_);
    std::string text = buf;
    for (int i = 0; i < count; ++i) {
        const Sum& s = sums_[size_t(i)];
        double mean = s.n ? s.total / s.n : 0;
        std::snprintf(buf, sizeof buf, " %s %.2f/%.2f", names[i], mean * 1000, s.max * 1000);
        text += buf;
    }
    if (levers_.taken > 0) {
        std::snprintf(buf, sizeof buf, " levers: qp %d, passed over %llu of %llu, size %dx%d", levers_.qp,
                      (unsigned long long)(levers_.skipped - leversBefore_.skipped),
                      (unsigned long long)(levers_.taken - leversBefore_.taken), levers_.width, levers_.height);
        text += buf;
    }
    return text;
}

} // namespace hb
