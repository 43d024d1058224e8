// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_fixture.h"

#include <turbojpeg.h>

#include <algorithm>

using namespace hb;
using hbtest::StreamRig;

namespace {

// Joins the code and message of each error, in emit order, so a whole sequence can be compared at
// once.
std::vector<std::string> errorTexts(hbtest::StreamRecorder& out) {
    std::vector<std::string> texts;
    for (auto& j : out.messages("error")) texts.push_back(j["code"].get<std::string>() + ": " + j["msg"].get<std::string>());
    return texts;
}

} // namespace

TEST(Streamer, StartAnnouncesTheScreenAndSendsKeyFrameWithParameterSets) {
    // At 1280 by 800 and 60 fps, the screen message reports h264 at 6000000 bps. The capture asks
    // for NV12 with the cursor drawn and three pictures queued, and pointer reporting starts with
    // the stream.
    StreamRig rig(1280, 800);
    rig.startVideo(1280, 60);
    auto screens = rig.out.messages("screen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], (Json{{"t", "screen"}, {"w", 1280}, {"h", 800}, {"codec", "h264"}, {"fps", 60},
                                {"hz", 60}, {"bps", 6000000}, {"cur", false}, {"pw", 1280.0}, {"ph", 800.0}}));
    EXPECT_EQ(rig.stream()->config().format, PixelFormat::nv12);
    EXPECT_TRUE(rig.stream()->config().showsCursor);
    EXPECT_EQ(rig.stream()->config().queueDepth, 3);
    EXPECT_TRUE(rig.pointer.reporting());

    rig.deliver();
    auto video = rig.out.payloads(frame::video);
    ASSERT_EQ(video.size(), 1u);
    Bytes head = {1, 0, 0, 0, 0, 1, 0x67, 0x64, 0x00, 0x28, 0, 0, 0, 1, 0x68, 0xee, 0x3c, 0x80, 0, 0, 0, 1, 0x65};
    // Only the first head.size() bytes are compared, so the encoded picture after them may be
    // anything.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), video[0].begin()));
}

TEST(Streamer, SameRequestKeepsTheCaptureAnotherDisplayRestartsIt) {
    StreamRig rig;
    rig.addDisplay(2, {640, 0, 800, 600});
    rig.startVideo();
    auto first = rig.stream();
    rig.startVideo();
    // A repeated identical start lists displays only once and keeps the same stream object.
    EXPECT_EQ(rig.capture().listRequests, 1);
    EXPECT_EQ(rig.stream(), first);

    rig.state.viewDisplay = 2;
    // After viewDisplay changes, the same start stops the old capture and opens one on display 2.
    // That capture is announced with the display's width of 800.
    rig.startVideo();
    EXPECT_FALSE(first->running());
    EXPECT_EQ(rig.stream()->display(), 2u);
    EXPECT_EQ(rig.out.messages("screen").back()["w"], 800);
}

TEST(Streamer, OnlyTheLastOfTwoQuickStartsIsMade) {
    StreamRig rig;
    // Both starts are queued before any job runs. Only the second, a JPEG request, takes effect:
    // one stream in BGRA and one screen message.
    rig.streamer.start({640, 30, true, false, false});
    rig.streamer.start({480, 30, false, false, false});
    rig.loop.runReady();
    EXPECT_EQ(rig.capture().streams.size(), 1u);
    EXPECT_EQ(rig.stream()->config().format, PixelFormat::bgra);
    EXPECT_EQ(rig.out.messages("screen").size(), 1u);
}

TEST(Streamer, FailuresAreReportedOnceEach) {
    StreamRig rig;
    // Without screen permission, one permission request is made and one error is sent. The
    // arguments stay remembered for a later start.
    rig.desktop->simPermissions->screen = false;
    rig.startVideo();
    EXPECT_EQ(rig.capture().permissionRequests, 1);
    ASSERT_EQ(rig.out.messages("error").size(), 1u);
    EXPECT_EQ(rig.out.messages("error")[0]["code"], "screen-permission");
    EXPECT_TRUE(rig.streamer.hasLastArgs());

    rig.desktop->simPermissions->screen = true;
    // Cleared so that the list below holds only the errors that follow.
    rig.out.clear();
    rig.capture().listError = "the service is busy";
    // Each failure is set up, then the capture is stopped and started again. A list error, an
    // empty display list and no encoder offer each give their own error.
    rig.streamer.stop(false);
    rig.startVideo();
    rig.capture().listError.reset();
    rig.capture().emptyList = true;
    rig.streamer.stop(false);
    rig.startVideo();
    rig.capture().emptyList = false;
    rig.compression().offerAny = false;
    rig.streamer.stop(false);
    rig.startVideo();
    rig.streamer.fail("screen", "Could not start the video encoder."); // a repeat is not sent again
    EXPECT_EQ(errorTexts(rig.out), (std::vector<std::string>{"screen: Screen capture failed: the service is busy",
                                                              "screen: Screen capture failed: no display",
                                                              "screen: Could not start the video encoder."}));
}

TEST(Streamer, SlowH265FallsBackToH264WithANoteAndTheH264RateLimit) {
    StreamRig rig(3840, 2160);
    // This asks for 4K at 120 fps with H.265, but H.265 is not offered. The result is one note and
    // a session made for H.264 at 60 fps and 45000000 bps.
    rig.compression().offerHEVC = false;
    rig.startVideo(3840, 120, true);
    EXPECT_EQ(rig.out.notes(), (std::vector<std::string>{
                                   "This computer cannot make H.265 video with low delay at 3840\xC3\x97"
                                   "2160: sending H.264."}));
    ASSERT_FALSE(rig.compression().made.empty());
    EXPECT_EQ(rig.compression().made.back().settings.fps, 60);
    EXPECT_EQ(rig.compression().made.back().settings.bitrate, 45000000);
    auto screen = rig.out.messages("screen").at(0);
    EXPECT_EQ(screen["codec"], "h264");
    EXPECT_EQ(screen["fps"], 60);
    // The capture is also held to one picture per 1/60 s, matching the H.264 rate.
    EXPECT_DOUBLE_EQ(rig.stream()->config().minFrameInterval, 1.0 / 60);
}

TEST(Streamer, H265IsUsedWhenOffered) {
    StreamRig rig;
    rig.startVideo(640, 60, true);
    rig.deliver();
    EXPECT_EQ(rig.out.messages("screen").at(0)["codec"], "h265");
    // An H.265 stream's video payload starts with 5, where the H.264 key frame above starts with
    // 1.
    EXPECT_EQ(rig.out.payloads(frame::video).at(0)[0], 5);
}

TEST(Streamer, StopsByThePlatformRestartAfterPointEightSecondsUntilTheFifth) {
    StreamRig rig;
    rig.capture().startHangs = true; // no start ever completes, so the stops count up
    rig.startVideo();
    // The four stops fall at 0.1, 1.6, 3.1 and 4.6 s after t0.
    double t0 = rig.loop.now();
    // Stops placed so that the watchdog (every 1.5 s) always finds a capture running.
    for (int stop = 1; stop <= 4; ++stop) {
        // Advancing by the difference from now puts each stop at a fixed offset from t0; for
        // example, stop 3 lands at t0 + 3.1.
        rig.loop.advance(t0 + 0.1 + 1.5 * (stop - 1) - rig.loop.now());
        auto s = rig.stream();
        s->stopWithError("the display went to sleep");
        // A restart waits 0.8 s: after 0.79 s the old stream is still the latest, and after 0.81 s
        // a new one exists.
        rig.loop.advance(0.79);
        EXPECT_EQ(rig.stream(), s) << stop;
        rig.loop.advance(0.02);
        EXPECT_NE(rig.stream(), s) << stop;
    }
    // The first four stops leave no error and no note.
    EXPECT_TRUE(errorTexts(rig.out).empty());
    EXPECT_TRUE(rig.out.notes().empty());
    // The fifth stop, at 6.1 s, is not restarted within 0.85 s. It gives one error carrying the
    // platform's reason.
    rig.loop.advance(t0 + 6.1 - rig.loop.now());
    auto fifth = rig.stream();
    fifth->stopWithError("the display went to sleep");
    rig.loop.advance(0.85);
    EXPECT_EQ(rig.stream(), fifth);
    EXPECT_EQ(errorTexts(rig.out),
              (std::vector<std::string>{"screen: Screen capture stopped: the display went to sleep"}));
}

TEST(Streamer, AStopWhileNobodyWantsTheStreamIsNotRetried) {
    StreamRig rig;
    rig.startVideo();
    auto s = rig.stream();
    // stop(true) comes before the platform stop, so the capture's error is not retried. No second
    // stream appears within 2 s, and pointer reporting is off.
    rig.streamer.stop(true);
    s->stopWithError("gone");
    rig.loop.advance(2);
    EXPECT_EQ(rig.capture().streams.size(), 1u);
    EXPECT_FALSE(rig.pointer.reporting());
}

TEST(Streamer, StartWaitsForTheSettleTimeAfterADisplayModeChange) {
    for (double settle : {1.0, 0.05}) {
        StreamRig rig(640, 360, settle);
        // The mode changed 0.03 s before start, so listing waits until settle seconds after the
        // change. At settle - 0.01 there is no request, and at settle + 0.01 there is one. For
        // settle 0.05, the two advances are 0.01 and 0.02.
        rig.modeChangedAt = rig.loop.now() - 0.03;
        rig.startVideo();
        rig.loop.advance(settle - 0.04);
        EXPECT_EQ(rig.capture().listRequests, 0) << settle;
        rig.loop.advance(0.02);
        EXPECT_EQ(rig.capture().listRequests, 1) << settle;
        EXPECT_TRUE(rig.streamer.running()) << settle;
    }
}

TEST(Streamer, OnlyCompleteAndStartedPicturesOfTheRightSizeAreEncoded) {
    StreamRig rig;
    rig.startVideo();
    // Idle, blank, suspended and stopped pictures are not encoded, and neither is a complete one
    // with no data. A started picture is encoded.
    for (auto status : {FrameStatus::idle, FrameStatus::blank, FrameStatus::suspended, FrameStatus::stopped})
        rig.deliver(status);
    rig.stream()->deliverEmpty(FrameStatus::complete);
    rig.loop.runReady();
    EXPECT_EQ(rig.encodedCount(), 0u);
    rig.deliver(FrameStatus::started);
    EXPECT_EQ(rig.encodedCount(), 1u);

    rig.deliver(FrameStatus::complete, 320, 180);
    // Both pictures of the wrong size are left out, but only one note is sent.
    rig.deliver(FrameStatus::complete, 100, 100);
    EXPECT_EQ(rig.encodedCount(), 1u);
    EXPECT_EQ(rig.out.notes(), (std::vector<std::string>{"The screen capture delivered a picture of 320\xC3\x97"
                                                          "180 where 640\xC3\x97"
                                                          "360 was asked for; left out."}));
}

TEST(Streamer, TimeStampsAlwaysIncrease) {
    StreamRig rig;
    rig.startVideo();
    rig.deliver();
    // Two pictures at the same clock reading get time stamps 1e-5 apart.
    rig.deliver(); // same clock reading
    auto& e = rig.compression().encoded;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NEAR(e[1].pts - e[0].pts, 1e-5, 1e-9);
}

TEST(Streamer, FirstStillStandsInAfterPointFourSecondsUnlessAPictureCame) {
    StreamRig rig;
    rig.startVideo();
    // When no picture came, the still is taken at 0.4 s, not at 0.39 s. It is encoded as a forced
    // key frame whose payload starts with 1.
    rig.loop.advance(0.39);
    EXPECT_EQ(rig.capture().screenshots, 0);
    rig.loop.advance(0.02);
    EXPECT_EQ(rig.capture().screenshots, 1);
    ASSERT_EQ(rig.encodedCount(), 1u);
    EXPECT_TRUE(rig.compression().encoded[0].forcedKey);
    EXPECT_EQ(rig.out.payloads(frame::video).at(0)[0], 1);

    StreamRig early;
    early.startVideo();
    // When a picture came before 0.4 s, the still is still taken, but only one encode is a forced
    // key frame.
    early.deliver();
    early.loop.advance(0.5);
    EXPECT_EQ(early.capture().screenshots, 1);
    auto& e = early.compression().encoded;
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](auto& x) { return x.forcedKey; }), 1);
}

TEST(Streamer, JpegStreamSendsJpegPicturesOfTheCaptureSize) {
    StreamRig rig;
    // A JPEG request at width 480 and 100 fps gets 30 fps and 0 bps in the screen message, and the
    // capture asks for BGRA.
    rig.startJpeg(480, 100);
    auto screen = rig.out.messages("screen").at(0);
    EXPECT_EQ(screen["codec"], "jpeg");
    EXPECT_EQ(screen["fps"], 30);
    EXPECT_EQ(screen["bps"], 0);
    EXPECT_EQ(rig.stream()->config().format, PixelFormat::bgra);
    rig.deliver();
    auto jpegs = rig.out.payloads(frame::jpeg);
    ASSERT_EQ(jpegs.size(), 1u);
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    // The header gives the size before the full RGB decode. 640 by 360 scaled to width 480 keeps
    // its proportions, so the picture is 270 high.
    ASSERT_EQ(tjDecompressHeader3(tj, jpegs[0].data(), jpegs[0].size(), &w, &h, &sub, &space), 0);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    EXPECT_EQ(tjDecompress2(tj, jpegs[0].data(), jpegs[0].size(), rgb.data(), w, 0, h, TJPF_RGB, 0), 0);
    tjDestroy(tj);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    // the first picture's grey level at (400, 200) survives the round trip
    EXPECT_NEAR(rgb[(size_t(200) * w + 400) * 3], 16 + (400 / 8 + 200 / 8 + 3) % 220, 8);
    // JPEG pictures do not count as delivered, so the first still follows; nothing is refined
    rig.loop.advance(2);
    EXPECT_EQ(rig.out.payloads(frame::jpeg).size(), 2u);
}

TEST(Streamer, RefusedPicturesRebuildAtOnceThreeTimesThenEveryTwoSeconds) {
    StreamRig rig;
    rig.startVideo();
    rig.compression().refuse = -1;
    for (int i = 0; i < 5; ++i) rig.deliver();
    // the first session, then one rebuild for each of the first three refusals
    EXPECT_EQ(rig.compression().made.size(), 4u);
    const std::string stuck = "The video encoder does not take pictures any more (code -12905), and a new one did "
                              "not help. Still trying.";
    EXPECT_EQ(rig.out.notes(), (std::vector<std::string>{stuck}));
    rig.loop.advance(1.9);
    rig.deliver();
    EXPECT_EQ(rig.compression().made.size(), 4u);
    rig.loop.advance(0.2);
    rig.deliver();
    EXPECT_EQ(rig.compression().made.size(), 5u);
    EXPECT_EQ(rig.out.notes().size(), 1u);

    rig.compression().refuse = 0; // a working encoder clears the count
    rig.deliver();
    rig.compression().refuse = 1;
    rig.deliver();
    EXPECT_EQ(rig.compression().made.size(), 6u); // a first refusal again: rebuilt at once
}

TEST(Streamer, RefinementRepeatsTheLastPictureWithTheNudgeCadence) {
    struct Case {
        int nudge;
        std::vector<double> offsets; // of the encodes after the picture, in seconds
    };
    // With nudge 0 the last picture is encoded again every 0.08 s, five times up to 0.40 s. Nudge
    // 2 adds repeats at 0.025 and 0.05 s, after which the 0.08 s steps start from 0.05: seven
    // repeats in all.
    const Case cases[] = {
        {0, {0.08, 0.16, 0.24, 0.32, 0.40}},
        {2, {0.025, 0.05, 0.13, 0.21, 0.29, 0.37, 0.45}},
    };
    for (const auto& c : cases) {
        StreamRig rig;
        rig.state.tuneNudge = c.nudge;
        rig.startVideo(640, 60);
        rig.deliver();
        double t0 = rig.loop.now();
        rig.loop.advance(0.39); // before the first still, which is then dropped
        rig.loop.advance(1.0);
        auto& e = rig.compression().encoded;
        // One encode for the picture, plus one for each expected offset.
        ASSERT_EQ(e.size(), c.offsets.size() + 1) << c.nudge;
        for (size_t i = 0; i < c.offsets.size(); ++i) EXPECT_NEAR(e[i + 1].pts - t0, c.offsets[i], 1e-6) << c.nudge;
    }
}

TEST(Streamer, ANewPictureCancelsTheRefinementSeries) {
    StreamRig rig;
    rig.startVideo();
    rig.deliver();
    rig.loop.advance(0.1); // one refinement
    rig.deliver();
    rig.loop.advance(1.0);
    // The count is two pictures, the one refinement before the second picture, and a full series
    // of five after it. So the second picture cut off the rest of the first series.
    EXPECT_EQ(rig.encodedCount(), 2u + 1u + 5u);
}

TEST(Streamer, StopEndsPicturesAndReportsAndTheWatchdogStopsNext) {
    StreamRig rig;
    rig.startVideo();
    auto s = rig.stream();
    rig.deliver();
    // After stop(true), a later picture is not encoded, the capture stops, pointer reporting ends,
    // the arguments are forgotten and no job is left pending.
    rig.streamer.stop(true);
    rig.loop.runReady();
    size_t before = rig.encodedCount();
    s->deliver();
    rig.loop.advance(2);
    EXPECT_EQ(rig.encodedCount(), before);
    EXPECT_FALSE(s->running());
    EXPECT_FALSE(rig.pointer.reporting());
    EXPECT_FALSE(rig.streamer.hasLastArgs());
    EXPECT_EQ(rig.loop.pending(), 0u);
}

TEST(Streamer, EncoderTroubleIsNotedAtMostEveryTenSecondsAndNothingIsSent) {
    struct Case {
        const char* name;
        bool malformed;
        int status;
        std::string note;
    };
    const Case cases[] = {
        {"malformed output", true, 0, "The video encoder made a picture in a form this app does not understand."},
        {"failed picture", false, -12911, "The video encoder could not encode a picture (code -12911)."},
    };
    for (const auto& c : cases) {
        StreamRig rig;
        // The sim misbehaves from here on. Pictures at 0, 0 and 9.9 s give one note, and the one
        // at 10.1 s gives a second.
        rig.startVideo();
        rig.compression().malformed = c.malformed;
        rig.compression().failStatus = c.status;
        rig.deliver();
        rig.deliver();
        rig.loop.advance(9.9);
        rig.deliver();
        // No video payload is sent for a malformed or failed encode.
        EXPECT_TRUE(rig.out.payloads(frame::video).empty()) << c.name;
        EXPECT_EQ(rig.out.notes(), std::vector<std::string>{c.note}) << c.name;
        rig.loop.advance(0.2);
        rig.deliver();
        EXPECT_EQ(rig.out.notes().size(), 2u) << c.name;
    }
}

TEST(Streamer, ACaptureStoppedBeforeItCameUpIsNotAnnounced) {
    StreamRig rig;
    // The start never completes on its own. Completing it after stop(false) must not announce a
    // screen, start pointer reporting or take a still within the next second.
    rig.capture().startHangs = true;
    rig.startVideo();
    auto s = rig.stream();
    rig.streamer.stop(false);
    s->completeStart();
    rig.loop.advance(1);
    EXPECT_TRUE(rig.out.messages("screen").empty());
    EXPECT_FALSE(rig.pointer.reporting());
    EXPECT_EQ(rig.capture().screenshots, 0);
}
