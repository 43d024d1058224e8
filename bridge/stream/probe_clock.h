// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"
#include "runtime/clock.h"
#include "runtime/emitter.h"

#include <mutex>
#include <optional>

namespace hb {

// Timing of the latency probe: when the flip was asked for, when a captured picture
// first showed it and when the encoder handed that picture out. Main thread (asked),
// frames queue (captured) and the encoder's output (encoded); all under one lock.
class ProbeClock {
public:
    ProbeClock(const Clock& clock, Emitter& out) : clock_(clock), out_(out) {}

    void asked(bool white);
    // Looks at the square's centre in a captured picture (video or JPEG mode).
    void captured(const Picture& picture, double pts, double pixelsPerPoint);
    // After each `V` or `J` frame; sends "probed" once for the picture that showed the change.
    void encoded(double pts);

private:
    const Clock& clock_;
    Emitter& out_;
    std::mutex lock_;
    double askedAt_ = 0;
    bool white_ = false;
    bool waiting_ = false;
    double capturedMs_ = 0;
    std::optional<double> encodingPTS_;
};

} // namespace hb
