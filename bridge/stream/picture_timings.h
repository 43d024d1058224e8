// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"
#include "runtime/clock.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <string>

namespace hb {

// Where the time of each captured picture goes, for the debug output (OSTRANE_DEBUG):
// durations per stage summed over two seconds and written to standard error as one
// line, which bench/side_by_side.py reads. Any thread.
class PictureTimings {
public:
    enum Stage {
        grab,    // the back-end reads the screen
        convert, // the back-end converts (and scales) the picture
        wait,    // ready picture until the picture path takes it
        encode,  // the encoder call, payload and hand-over to the writer included
        write,   // the frame writer's write of a `V` frame
        delay,   // picture taken until its encoded form was handed over
        ahead,   // the back-end read and converted changes before the picture was due
        count
    };

    PictureTimings(const Clock& clock, std::FILE* sink, double period = 2.0)
        : clock_(clock), sink_(sink), period_(period), since_(clock.now()) {}

    void add(Stage stage, double seconds);
    // How the encoder keeps to the rate, as of the latest picture.
    void levers(const RateLevers& levers);
    // Counts one captured picture and writes the line when the period is over.
    void picture();

private:
    // The line for the sums so far, e.g. "picture path: 300 pictures in 5.0 s, ms
    // mean/max: grab 2.10/4.00 convert ... levers: qp 51, passed over 20 of 60, size
    // 960x540"; under the lock.
    std::string line(double now) const;

    struct Sum {
        double total = 0, max = 0;
        int n = 0;
    };
    const Clock& clock_;
    std::FILE* sink_;
    double period_;
    mutable std::mutex lock_;
    double since_;
    int pictures_ = 0;
    std::array<Sum, count> sums_{};
    RateLevers levers_, leversBefore_; // the latest, and as the period began
};

} // namespace hb
