// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

namespace hb {

// When a capture may read its next picture, at most `rate` pictures per second on
// average. The allowance moves on by one interval per picture, from where it was rather
// than from when the picture was read: a picture read late (the machine was busy a
// moment) then does not push every later one back, which would drop a picture of a
// screen that changes at the rate. A picture may come at most half an interval early.
class FramePacer {
public:
    explicit FramePacer(double interval) : interval_(interval) {}

    // Seconds (on any steady clock) from which the next picture may be read.
    double allowedAt() const { return allowedAt_; }
    // A picture was read at `now`.
    void took(double now) { allowedAt_ = std::max(allowedAt_ + interval_, now + interval_ / 2); }

private:
    double interval_;
    double allowedAt_ = -1e300;
};

} // namespace hb
