// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_fixture.h"

using namespace hb;
using hbtest::StreamRig;

namespace {
struct ReporterRig : StreamRig {
    ReporterRig() : StreamRig(1920, 1080) {}
    SimCursor& cursor() { return *desktop->simCursor; }
    // Where the system has the pointer.
    Point& system() { return desktop->simEvents->position; }
};
} // namespace

TEST(PointerReporter, AStillPointerIsReportedOnceAfterTheStart) {
    ReporterRig rig;
    rig.system() = Point{959.5, 1079};
    rig.pointer.start();
    rig.loop.advance(1);
    auto cur = rig.out.messages("cur");
    ASSERT_EQ(cur.size(), 1u);
    EXPECT_DOUBLE_EQ(cur[0]["x"].get<double>(), 959.5 / 1919);
    EXPECT_DOUBLE_EQ(cur[0]["y"].get<double>(), 1.0);
    rig.system() = Point{1919, 0};
    rig.loop.advance(0.02);
    EXPECT_DOUBLE_EQ(rig.out.messages("cur").back()["x"].get<double>(), 1.0);
}

TEST(PointerReporter, OwnMovesReportAtOnceWithSequenceAndSilenceThePoll) {
    ReporterRig rig;
    rig.pointer.start();
    rig.loop.advance(0.02);
    rig.out.clear();
    rig.pointer.setSequence(41, 7);
    rig.ownMoveAt = rig.loop.now();
    rig.system() = Point{100, 100}; // the system reports a place that differs from ours
    rig.pointer.report({200, 200}, true);
    rig.loop.advance(0.045);
    auto cur = rig.out.messages("cur");
    ASSERT_EQ(cur.size(), 1u);
    EXPECT_EQ(cur[0]["s"], 41);
    EXPECT_EQ(cur[0]["o"], 7);
    rig.loop.advance(0.03);
    EXPECT_EQ(rig.out.messages("cur").size(), 2u); // the poll speaks again after 50 ms
}

TEST(PointerReporter, NothingIsSentWhileNotReporting) {
    ReporterRig rig;
    rig.cursor().shape = SimCursor::square(16, 200);
    rig.pointer.setSequence(1, 1);
    rig.pointer.report({5, 5}, true);
    rig.loop.advance(1);
    EXPECT_TRUE(rig.out.frames.empty());
    rig.pointer.start();
    rig.pointer.stop();
    rig.loop.advance(1);
    EXPECT_TRUE(rig.out.frames.empty());
}

TEST(PointerReporter, ShapesAreSentAsPngWhenTheyChangeAndOnlyInSize) {
    ReporterRig rig;
    rig.cursor().shape = SimCursor::square(24, 200, 3, 4);
    rig.pointer.start();
    rig.loop.advance(0.5);
    auto img = rig.out.messages("curimg");
    ASSERT_EQ(img.size(), 1u);
    EXPECT_EQ(img[0]["w"], 24.0);
    EXPECT_EQ(img[0]["hx"], 3.0);
    EXPECT_EQ(img[0]["hy"], 4.0);
    std::string png = img[0]["png"];
    EXPECT_EQ(png.substr(0, 8), "iVBORw0K"); // the PNG signature in Base64
    EXPECT_EQ(png.size() % 4, 0u);

    rig.cursor().shape = SimCursor::square(24, 200, 5, 4); // only the hot spot moved
    rig.loop.advance(0.2);
    EXPECT_EQ(rig.out.messages("curimg").size(), 2u);
    rig.cursor().shape = SimCursor::square(257, 10); // too large
    rig.loop.advance(0.5);
    rig.cursor().shape = SimCursor::square(0, 10);
    rig.loop.advance(0.5);
    EXPECT_EQ(rig.out.messages("curimg").size(), 2u);

    rig.cursor().shape = SimCursor::square(24, 200, 5, 4);
    rig.pointer.stop();
    rig.pointer.start(); // a new stream gets the current shape again
    rig.loop.advance(0.1);
    EXPECT_EQ(rig.out.messages("curimg").size(), 3u);
}

TEST(PointerReporter, TheStreamStartsAndStopsReporting) {
    ReporterRig rig;
    rig.startVideo(1920);
    EXPECT_TRUE(rig.pointer.reporting());
    rig.streamer.stop(false);
    EXPECT_FALSE(rig.pointer.reporting());
}
