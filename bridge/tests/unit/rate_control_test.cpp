// SPDX-License-Identifier: GPL-3.0-or-later
// The stream keeps to its rate: each picture's quantiser, then fewer pictures, then a
// smaller picture; on a model encoder and a virtual clock.
#include "media/rate_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>

using namespace hb;

namespace {

// An encoder whose picture costs complexity x area x share x 2^(-qp/6), give or take a
// quarter; area is the share of the whole picture's pixels coded (a smaller size
// costs less).
struct ModelEncoder {
    double complexity;
    std::mt19937 random{7};
    int64_t bits(double share, int qp, double area = 1.0) {
        std::uniform_real_distribution<double> jitter(0.8, 1.25);
        return int64_t(complexity * area * std::max(share, 0.01) * std::exp2(-qp / 6.0) * jitter(random));
    }
};

// Pictures offered at `fps` on a virtual clock; what was sent, by time.
struct Stream {
    RateControl& control;
    ModelEncoder& encoder;
    double time = 0;
    std::deque<std::pair<double, double>> sent{}; // time, bits
    int offered = 0, skipped = 0, keys = 0;
    int lastQp = 0;
    double peakFullness = 0;

    void pictures(double seconds, double fps, double share, bool firstKey = false) {
        for (double end = time + seconds; time < end - 1e-9; time += 1.0 / fps) {
            bool key = firstKey && time == end - seconds;
            picture(key, share);
        }
    }
    void picture(bool key, double share) {
        ++offered;
        int step = control.sizeStep();
        auto choice = control.next(time, key, share, false);
        if (choice.skip) {
            EXPECT_FALSE(key) << "key frames are never passed over";
            ++skipped;
            return;
        }
        bool keyNow = key || control.sizeStep() != step;
        keys += keyNow;
        double area = RateControl::scaleOf(control.sizeStep()) * RateControl::scaleOf(control.sizeStep());
        int64_t bits = encoder.bits(keyNow ? 1.0 : share, choice.qp, area);
        control.done(choice.qp, keyNow, share, false, bits);
        sent.emplace_back(time, double(bits));
        lastQp = choice.qp;
        peakFullness = std::max(peakFullness, control.fullness());
    }
    // Bits per second over [from, to).
    double rate(double from, double to) const {
        double bits = 0;
        for (auto& [t, b] : sent)
            if (t >= from && t < to) bits += b;
        return bits / (to - from);
    }
    // The farthest any 2-second window from `from` on strays from `asked`, as a share.
    double worstWindow(double from, double asked) const {
        double worst = 0;
        for (double t = from; t + 2.0 <= time + 1e-9; t += 0.1)
            worst = std::max(worst, std::abs(rate(t, t + 2.0) / asked - 1.0));
        return worst;
    }
};

} // namespace

TEST(RateControl, TheStreamKeepsToItsRateWhateverTheContentCosts) {
    const int64_t rate = 10'000'000;
    struct Case {
        double complexity, share, fps;
    };
    for (Case c : {Case{5e6, 1.0, 60}, Case{5e6, 0.25, 60}, Case{3e7, 0.5, 60}, Case{4e7, 1.0, 60},
                   Case{3e7, 1.0, 10}, Case{2e7, 0.3, 30}}) {
        RateControl control(rate, 60, 0.5);
        ModelEncoder encoder{c.complexity};
        Stream run{control, encoder};
        run.pictures(2.0, c.fps, c.share, true); // settling
        run.pictures(10.0, c.fps, c.share);
        EXPECT_LT(run.worstWindow(2.0, rate), 0.15) << c.complexity << " " << c.share << " " << c.fps;
        EXPECT_LE(run.peakFullness, control.bufferBits()) << "never beyond the buffer";
        EXPECT_LE(run.skipped, run.offered / 100) << "the quantiser alone nearly suffices " << c.complexity;
        EXPECT_EQ(control.sizeStep(), 0);
    }
}

TEST(RateControl, ContentTooCheapForTheRateGetsTheFinestQuantiserAndSpendsLess) {
    RateControl control(40'000'000, 60, 0.5);
    ModelEncoder encoder{1e6};
    Stream run{control, encoder};
    run.pictures(5.0, 60, 1.0, true);
    EXPECT_EQ(run.lastQp, RateControl::minQp);
    EXPECT_LT(run.rate(1, 5), 40'000'000);
    EXPECT_LE(control.fullness(), 0) << "what was not spent is not saved up";
    EXPECT_GE(control.fullness(), -40'000'000 / 60.0 - 1);
}

// Noise: even the coarsest quantiser spends several times the rate. Pictures are passed
// over first, then the size steps down until ten pictures a second fit (or as many as
// the content makes); the rate holds either way.
TEST(RateControl, ContentBeyondTheCoarsestQuantiserCostsPicturesThenPixelsAndTheRateHolds) {
    struct Case {
        int64_t rate;
        double contentFps;
        int minStep;
    };
    // At qp 51 a whole noise picture costs 1.6 Mbit.
    const double noise = 1.6e6 * std::exp2(51 / 6.0);
    for (Case c : {Case{6'000'000, 10, 1}, Case{500'000, 10, 4}, Case{20'000'000, 10, 0}, Case{6'000'000, 60, 2}}) {
        RateControl control(c.rate, 30, 0.5);
        ModelEncoder encoder{noise};
        Stream run{control, encoder};
        run.pictures(8.0, c.contentFps, 1.0, true);
        int offered = run.offered, passed = run.skipped;
        run.pictures(10.0, c.contentFps, 1.0);
        EXPECT_LT(run.worstWindow(8.0, double(c.rate)), 0.15) << c.rate << " at " << c.contentFps;
        EXPECT_GE(control.sizeStep(), c.minStep) << c.rate << " at " << c.contentFps;
        double sentFps = double((run.offered - offered) - (run.skipped - passed)) / 10.0;
        EXPECT_GE(sentFps, std::min(c.contentFps, 10.0) * 0.45) << "pixels go before the rate falls too far";
    }
}

TEST(RateControl, ANewRateIsInForceWithinASecondAndTheSizeComesBackWhenTheContentAllows) {
    const double noise = 1.6e6 * std::exp2(51 / 6.0);
    RateControl control(6'000'000, 30, 0.5);
    ModelEncoder encoder{noise};
    Stream run{control, encoder};
    run.pictures(4.0, 10, 1.0, true);
    control.setRate(500'000);
    run.pictures(6.0, 10, 1.0);
    EXPECT_NEAR(run.rate(5.0, 10.0), 500'000, 500'000 * 0.15);
    EXPECT_NEAR(run.rate(5.0, 6.0), 500'000, 500'000 * 0.3) << "the first whole second after the change";
    control.setRate(20'000'000);
    run.pictures(6.0, 10, 1.0);
    EXPECT_NEAR(run.rate(11.0, 16.0), 20'000'000, 20'000'000 * 0.15);

    // The noise stops; small changes (a cursor, typing) bring the whole size back.
    control.setRate(500'000);
    run.pictures(4.0, 10, 1.0);
    EXPECT_GT(control.sizeStep(), 0);
    encoder.complexity = 2e7;
    for (int i = 0; i < 12 && control.sizeStep() > 0; ++i) run.pictures(1.0, 10, 0.02);
    EXPECT_EQ(control.sizeStep(), 0);
    EXPECT_LE(run.time, 28.0) << "within a few seconds";
}

TEST(RateControl, AWholeScreenChangeAfterAStillOneStaysWithinTheBuffer) {
    const int64_t rate = 8'000'000;
    RateControl control(rate, 60, 0.5);
    ModelEncoder encoder{2e7};
    Stream run{control, encoder};
    run.pictures(2.0, 60, 1.0, true);
    run.pictures(2.0, 60, 0.002); // a blinking cursor
    int stillQp = run.lastQp;
    // Now everything changes at once, for a while.
    run.peakFullness = 0;
    run.pictures(1.0, 60, 1.0);
    EXPECT_LE(run.peakFullness, control.bufferBits());
    EXPECT_GE(run.lastQp, stillQp) << "the busy screen is coded coarser than the cursor";
    EXPECT_NEAR(run.rate(4.0, 5.0) / double(rate), 1.0, 0.35);
}

TEST(RateControl, KeyFramesUseAPartOfTheBufferAndRepeatsRefineOnlyWhileThereIsRoom) {
    const int64_t rate = 8'000'000;
    RateControl control(rate, 60, 0.5);
    ModelEncoder encoder{2e7};
    Stream run{control, encoder};
    run.pictures(2.0, 60, 0.5, true);
    // A key frame: predicted from what the key frame before cost, about a quarter of the buffer.
    auto key = control.next(run.time, true, 1.0, false);
    EXPECT_FALSE(key.skip);
    int64_t bits = encoder.bits(1.0, key.qp);
    EXPECT_LE(double(bits), control.bufferBits() * 0.25 * 1.3);
    EXPECT_GE(double(bits), control.bufferBits() * 0.25 / 1.3 / 2);
    control.done(key.qp, true, 1.0, false, bits);

    // With the buffer empty a repeat is coded finer than the picture before.
    run.time += 1.0;
    run.pictures(1.0, 60, 0.1);
    run.time += 0.5;
    auto before = control.next(run.time, false, 0.1, false);
    control.done(before.qp, false, 0.1, false, 1000);
    auto refined = control.next(run.time + 0.08, false, 0, true);
    EXPECT_FALSE(refined.skip);
    EXPECT_LT(refined.qp, before.qp);
    // With the buffer half spent it waits for room.
    control.done(refined.qp, false, 0, true, int64_t(control.bufferBits() * 1.2));
    EXPECT_TRUE(control.next(run.time + 0.16, false, 0, true).skip);

    // A key frame asked for comes even then.
    EXPECT_FALSE(control.next(run.time + 0.17, true, 1.0, false).skip);
}
