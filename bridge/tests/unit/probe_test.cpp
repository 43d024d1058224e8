// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_fixture.h"

#include <cstring>

using namespace hb;
using hbtest::StreamRig;

namespace {

// A video picture whose luma is 30 except `v` at (x, y).
PicturePtr lumaPicture(int w, int h, int x, int y, uint8_t v) {
    auto p = Picture::make(PixelFormat::nv12, w, h);
    std::memset(p->data.data(), 30, p->data.size());
    p->plane(0)[size_t(y) * p->stride[0] + x] = v;
    return p;
}

} // namespace

TEST(ProbeClock, TheChangeCountsOnlyPastTheThresholds) {
    struct Case {
        bool white;
        uint8_t luma;
        bool seen;
    };
    const Case cases[] = {{true, 160, false}, {true, 161, true}, {false, 90, false}, {false, 89, true}};
    for (const auto& c : cases) {
        StreamRig rig;
        rig.probeClock.asked(c.white);
        auto base = c.white ? uint8_t(30) : uint8_t(200);
        auto p = Picture::make(PixelFormat::nv12, 200, 200);
        std::memset(p->data.data(), base, p->data.size());
        p->plane(0)[48 * p->stride[0] + 48] = c.luma;
        rig.loop.advance(0.0123);
        rig.probeClock.captured(*p, 5.0, 1.0);
        rig.loop.advance(0.01);
        rig.probeClock.encoded(5.0);
        auto probed = rig.out.messages("probed");
        ASSERT_EQ(probed.size(), c.seen ? 1u : 0u) << int(c.luma);
        if (c.seen) {
            EXPECT_DOUBLE_EQ(probed[0]["cap"].get<double>(), 12.3);
            EXPECT_DOUBLE_EQ(probed[0]["out"].get<double>(), 22.3);
        }
    }
}

TEST(ProbeClock, SamplesTheSquareCentreOnTheDiagonal) {
    struct Case {
        int w, h;
        double ppp;
        int at; // row and column looked at
    };
    const Case cases[] = {{400, 400, 2.0, 96}, {400, 400, 1.0, 48}, {40, 300, 2.0, 39}, {300, 20, 1.0, 19}};
    for (const auto& c : cases) {
        StreamRig rig;
        rig.probeClock.asked(true);
        rig.probeClock.captured(*lumaPicture(c.w, c.h, c.at, c.at, 250), 1.0, c.ppp);
        rig.probeClock.encoded(1.0);
        EXPECT_EQ(rig.out.messages("probed").size(), 1u) << c.w << "x" << c.h;
    }
}

TEST(ProbeClock, OneReportPerAskOnlyTheSecondOfTwoAsksAndNotForEarlierPicturesInEitherMode) {
    StreamRig rig;
    auto white = lumaPicture(200, 200, 48, 48, 250);
    rig.probeClock.asked(false);
    rig.probeClock.asked(true);
    rig.probeClock.captured(*white, 7.0, 1.0);
    rig.probeClock.encoded(6.9); // an older picture leaves first
    EXPECT_TRUE(rig.out.messages("probed").empty());
    rig.probeClock.encoded(7.0);
    rig.probeClock.encoded(7.1);
    EXPECT_EQ(rig.out.messages("probed").size(), 1u);
    rig.probeClock.captured(*white, 8.0, 1.0); // nothing asked any more
    rig.probeClock.encoded(8.0);
    EXPECT_EQ(rig.out.messages("probed").size(), 1u);
    // JPEG-mode (BGRA) pictures: the mean of the colours at the spot.
    rig.probeClock.asked(true);
    auto bgra = Picture::make(PixelFormat::bgra, 200, 200);
    std::memset(bgra->data.data(), 30, bgra->data.size());
    uint8_t* spot = bgra->plane(0) + 48 * bgra->stride[0] + 4 * 48;
    spot[0] = 255, spot[1] = 255, spot[2] = 0; // mean 170: white enough
    rig.probeClock.captured(*bgra, 9.0, 1.0);
    rig.probeClock.encoded(9.0);
    EXPECT_EQ(rig.out.messages("probed").size(), 2u);
    rig.probeClock.asked(false);
    rig.probeClock.captured(*bgra, 10.0, 1.0); // still bright: not the change asked for
    rig.probeClock.encoded(10.0);
    EXPECT_EQ(rig.out.messages("probed").size(), 2u);
}

TEST(Probe, TheSquareSitsTopLeftOfTheTargetAndGoesThreeSecondsAfterTheLastFlip) {
    StreamRig rig;
    rig.addDisplay(2, {640, -100, 800, 600});
    rig.state.viewDisplay = 2;
    auto& square = rig.desktop->simProbeWindows->state();
    rig.probe.asked(true);
    rig.probe.flip(true);
    EXPECT_TRUE(square.shown);
    EXPECT_EQ(square.frame, (Rect{640, -100, 96, 96}));
    EXPECT_TRUE(square.white);
    rig.loop.advance(2.9);
    rig.state.viewDisplay = 1;
    rig.probe.flip(false);
    EXPECT_EQ(square.frame, (Rect{0, 0, 96, 96}));
    EXPECT_FALSE(square.white);
    rig.loop.advance(2.9);
    EXPECT_TRUE(square.shown);
    rig.loop.advance(0.2);
    EXPECT_FALSE(square.shown);
    rig.probe.flip(true);
    EXPECT_EQ(square.made, 2);
    rig.probe.hide();
    EXPECT_FALSE(square.shown);
}

TEST(Probe, ADesktopWithoutASquareAnswersEveryProbeWithAProbeErrorAtOnce) {
    StreamRig rig;
    rig.startVideo();
    rig.desktop->simProbeWindows->refuse("it keeps windows below its own");
    for (bool white : {true, false}) {
        rig.probe.asked(white);
        rig.probe.flip(white);
    }
    auto errors = rig.out.messages("error");
    ASSERT_EQ(errors.size(), 2u);
    for (auto& e : errors)
        EXPECT_EQ(e, (Json{{"t", "error"}, {"code", "probe"},
                           {"msg", "The latency probe cannot run on this computer: it keeps windows below its own."}}));
    EXPECT_FALSE(rig.desktop->simProbeWindows->state().shown);
}

TEST(Probe, AFlipIsSeenInTheCaptureAndReportedOnce) {
    StreamRig rig;
    rig.startVideo();
    rig.deliver();
    rig.probe.asked(true);
    rig.probe.flip(true);
    rig.loop.advance(0.016);
    rig.deliver();
    rig.loop.advance(1);
    auto probed = rig.out.messages("probed");
    ASSERT_EQ(probed.size(), 1u);
    EXPECT_DOUBLE_EQ(probed[0]["cap"].get<double>(), 16.0);
}
