// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_fixture.h"

using namespace hb;
using hbtest::StreamRig;

TEST(Supervision, ACaptureThatWillNotStartIsTriedOnAScheduleWithTwoNotes) {
    StreamRig rig;
    // Every start fails, so only the watchdog tries again.
    rig.capture().startError = "the capture service is not available";
    rig.startVideo();
    double t0 = rig.loop.now();
    std::vector<double> tries;
    int seen = rig.capture().listRequests;
    // 700 steps of 0.1 s cover 70 s, and each change in listRequests is logged as a try time.
    for (int step = 0; step < 700; ++step) {
        rig.loop.advance(0.1);
        if (rig.capture().listRequests != seen) {
            seen = rig.capture().listRequests;
            tries.push_back(rig.loop.now() - t0);
        }
    }
    // The first four retries come every 1.5 s, then every 30 s: 6.0, 36.0, 66.0. The tolerance of
    // 0.11 allows for the 0.1 s step.
    std::vector<double> want = {1.5, 3.0, 4.5, 6.0, 36.0, 66.0};
    ASSERT_EQ(tries.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(tries[i], want[i], 0.11) << i;
    // One note comes with the first retry, and one when the 30 s schedule begins.
    EXPECT_EQ(rig.out.notes(), (std::vector<std::string>{
                                   "The screen capture was not running; started it again.",
                                   "The screen capture still does not start; trying again every 30 seconds."}));
    EXPECT_EQ(rig.out.messages("error").size(), 1u); // the same failure is not repeated
}

TEST(Supervision, NothingHappensWithinOneAndAHalfSecondsOfAModeChange) {
    StreamRig rig;
    rig.capture().startError = "not now";
    rig.startVideo();
    rig.modeChangedAt = rig.loop.now() + 1.0;
    rig.loop.advance(2.9); // checks at 1.5 (0.5 after the change) and none past 2.5 yet
    // Only the request made by startVideo itself: the check at 1.5 s was skipped.
    EXPECT_EQ(rig.capture().listRequests, 1);
    rig.loop.advance(0.2); // the check at 3.0 is 2.0 after the change
    EXPECT_EQ(rig.capture().listRequests, 2);
}

TEST(Supervision, AWrongDisplayOrPixelWidthRestartsTheCapture) {
    StreamRig rig;
    rig.addDisplay(2, {640, 0, 800, 600});
    rig.startVideo();
    rig.deliver();
    rig.state.viewDisplay = 2;
    // One watchdog period later, the capture follows the new viewDisplay.
    rig.loop.advance(1.5);
    EXPECT_EQ(rig.stream()->display(), 2u);
    // Doubling the scale changes the pixel width on the same display, and that also makes the
    // watchdog restart the capture.
    rig.desktop->simDisplays->find(2)->scale = 2; // same display, new mode
    rig.loop.advance(1.5);
    // Three streams in all: the first, one for the display change and one for the scale change,
    // with one note for each restart.
    EXPECT_EQ(rig.capture().streams.size(), 3u);
    EXPECT_EQ(rig.out.notes(),
              (std::vector<std::string>(2, "The screen capture was looking at the wrong display or size; restarted it.")));
}

TEST(Supervision, ACaptureThatSendsNothingGetsStillsThenARestart) {
    StreamRig rig;
    // Stills fail, so no picture ever arrives.
    rig.capture().screenshotFails = true;
    rig.startVideo();
    auto first = rig.stream();
    rig.loop.advance(1.5); // age 1.5: not yet
    EXPECT_EQ(rig.capture().screenshots, 1); // the first still only
    rig.loop.advance(1.5);
    EXPECT_EQ(rig.capture().screenshots, 2);
    rig.loop.advance(4.5); // age 7.5 > 6
    EXPECT_NE(rig.stream(), first);
    EXPECT_EQ(rig.out.notes(), (std::vector<std::string>{"The screen capture sent no picture; restarted it."}));
}

TEST(Supervision, KeyframeBeforeAnyPictureSendsAScreenshotAsKeyFrame) {
    StreamRig rig;
    rig.startVideo();
    // Before any picture, a key frame request takes a still and encodes it as a forced key frame.
    rig.streamer.requestKeyframe();
    rig.loop.runReady();
    EXPECT_EQ(rig.capture().screenshots, 1);
    ASSERT_EQ(rig.encodedCount(), 1u);
    EXPECT_TRUE(rig.compression().encoded[0].forcedKey);

    rig.streamer.requestKeyframe(); // with a picture: that picture again, as a key frame
    rig.loop.runReady();
    ASSERT_EQ(rig.encodedCount(), 2u);
    EXPECT_TRUE(rig.compression().encoded[1].forcedKey);
    EXPECT_EQ(rig.out.payloads(frame::video).back()[0], 1);
}

TEST(Supervision, BitRateChangesLiveButARebuildReturnsToTheStartRate) {
    StreamRig rig;
    rig.startVideo();
    rig.deliver();
    // A live bit rate change goes to the running session without a rebuild.
    rig.streamer.setBitrate(9000000);
    rig.loop.runReady();
    EXPECT_EQ(rig.compression().bitrates, (std::vector<int64_t>{9000000}));
    // One refusal rebuilds the session, which starts again at 6000000 rather than at the live
    // rate.
    rig.compression().refuse = 1;
    rig.deliver();
    ASSERT_EQ(rig.compression().made.size(), 2u);
    EXPECT_EQ(rig.compression().made[1].settings.bitrate, 6000000);
}

TEST(Supervision, RetuneRebuildsWithTheNewReferenceCountAndResendsAKeyFrame) {
    StreamRig rig;
    rig.startVideo();
    rig.deliver();
    // retune reads tuneRefs and rebuilds the session with 3 references. It then resends the last
    // picture as a key frame from the new session, numbered 1.
    rig.state.tuneRefs = 3;
    rig.streamer.retune();
    rig.loop.runReady();
    ASSERT_EQ(rig.compression().made.size(), 2u);
    EXPECT_EQ(rig.compression().made[1].settings.references, 3);
    auto& e = rig.compression().encoded;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].session, 1);
    EXPECT_EQ(rig.out.payloads(frame::video).back()[0], 1);
    // The resent picture starts a refinement series: five more encodes within 0.5 s.
    rig.loop.advance(0.5);
    EXPECT_EQ(e.size(), 2u + 5u);
}

TEST(Supervision, RestartUsesTheLastArgumentsAndNothingWithoutThem) {
    StreamRig rig;
    // With no arguments yet, restart does nothing.
    rig.streamer.restart();
    rig.loop.runReady();
    EXPECT_EQ(rig.capture().listRequests, 0);
    rig.startJpeg(320, 10);
    // After a JPEG start, restart makes a second stream with the same BGRA format and a width of
    // 320.
    rig.streamer.restart();
    rig.loop.runReady();
    EXPECT_EQ(rig.capture().streams.size(), 2u);
    EXPECT_EQ(rig.stream()->config().format, PixelFormat::bgra);
    EXPECT_EQ(rig.stream()->config().width, 320);
}
