// SPDX-License-Identifier: GPL-3.0-or-later
// When the capture may read its next picture: the asked rate on average, and a late
// picture does not hold back the ones after it.
#include "runtime/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace hb;

namespace {
constexpr double interval = 1.0 / 60;

// Reads a picture for every change as soon as the pacer allows, a moment late as a
// real thread is; the times read.
std::vector<double> capture(const std::vector<double>& changes) {
    FramePacer pacer(interval);
    std::vector<double> taken;
    double pending = -1;
    size_t next = 0;
    double now = 0;
    while (next < changes.size() || pending >= 0) {
        if (pending < 0) pending = changes[next++], now = std::max(now, pending);
        // A thread wakes a little after it was due.
        now = std::max(now, pacer.allowedAt()) + 0.0002;
        // Changes that came meanwhile are in the same picture.
        while (next < changes.size() && changes[next] <= now) ++next;
        pacer.took(now);
        taken.push_back(now);
        pending = -1;
    }
    return taken;
}
} // namespace

TEST(FramePacer, AScreenChangingAtTheRateGetsEveryPictureEvenWhenOneIsReadLate) {
    FramePacer pacer(interval);
    pacer.took(0);
    EXPECT_LE(pacer.allowedAt(), interval);
    // The picture of the change at 1/60 is read 5 ms late; the next changes are still
    // read when they come.
    pacer.took(interval + 0.005);
    EXPECT_LE(pacer.allowedAt(), 2 * interval);
    pacer.took(2 * interval);
    EXPECT_LE(pacer.allowedAt(), 3 * interval);

    std::vector<double> changes;
    for (int k = 0; k < 600; ++k) changes.push_back(k * interval + (k % 7 == 3 ? 0.004 : 0)); // jitter
    EXPECT_EQ(capture(changes).size(), changes.size()) << "no change is lost";
}

TEST(FramePacer, FasterChangesAreReadAtTheRateAndNoPictureComesMoreThanHalfAnIntervalEarly) {
    std::vector<double> changes;
    for (int k = 0; k < 2400; ++k) changes.push_back(k / 240.0);
    auto taken = capture(changes);
    double seconds = taken.back() - taken.front();
    EXPECT_LE(double(taken.size() - 1), seconds * 60 + 1 + 1e-6) << "the rate, and one picture early at the start";
    EXPECT_GE(double(taken.size() - 1), seconds * 60 - 1);
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_GE(taken[i] - taken[i - 1], interval / 2 - 1e-9) << i;

    // After a still screen a change is read at once; the one after it half an interval later at the soonest.
    FramePacer pacer(interval);
    pacer.took(0);
    EXPECT_LE(pacer.allowedAt(), 5.0);
    pacer.took(5.0);
    EXPECT_NEAR(pacer.allowedAt(), 5.0 + interval / 2, 1e-9);
}
