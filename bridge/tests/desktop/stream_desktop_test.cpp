// SPDX-License-Identifier: GPL-3.0-or-later
// hostbridge on a real X server: capture, encoding, probe and pointer reports.
#include "support/bridge_process.h"
#include "support/child_program.h"
#include "support/video_decoder.h"
#include "support/x_server.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <chrono>
#include <functional>

using namespace hbtest;

namespace {

// A screen of an unusual size, so that sizes can only come from the display list.
struct Desktop {
    XServer x{XServer::Kind::xvfb, 1600, 900};
    std::unique_ptr<BridgeProcess> bridge;

    Desktop() {
        if (!x.running()) return;
        bridge = std::make_unique<BridgeProcess>(std::map<std::string, std::optional<std::string>>{
            {"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", x.name()}, {"OSTRANE_DEBUG", std::nullopt}});
        bridge->waitFor("displays");
    }
    ~Desktop() {
        if (bridge) bridge->closeInput();
    }

    // Video frames that arrive within `seconds`.
    std::vector<Frame> videoFor(double seconds) { return bridge->framesFor(seconds); }
};

#define NEED_X(d)                                                                    \
    if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";              \
    ASSERT_TRUE((d).x.running()) << "the X server did not come up"

} // namespace

TEST(StreamDesktop, H264StreamSendsTheScreenThenDecodableVideoThatFollowsTheDisplay) {
    Desktop d;
    NEED_X(d);
    d.x.run("timeout 10 xsetroot -solid '#204080'");
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1920,"fps":30})");
    auto screen = d.bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1600);
    EXPECT_EQ((*screen)["h"], 900);
    EXPECT_EQ((*screen)["codec"], "h264");

    VideoDecoder decoder(false);
    auto first = d.bridge->waitFrame([](const Frame& f) { return f.type == 'V'; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payload[0], 1) << "a key frame comes first";
    auto picture = decoder.decode(first->payload.data() + 2, first->payload.size() - 2);
    ASSERT_TRUE(picture) << decoder.error;
    EXPECT_EQ(picture->width, 1600);
    EXPECT_EQ(picture->height, 900);
    uint8_t before = picture->luma[size_t(200) * 1600 + 300];
    uint8_t beforeLow = picture->luma[size_t(850) * 1600 + 1500]; // converted in another band

    // A still screen stops sending once its refinement series is over.
    d.videoFor(1.0);
    EXPECT_TRUE(d.videoFor(0.6).empty());

    // Drawing makes new pictures, and they show what was drawn.
    d.x.run("timeout 10 xsetroot -solid '#f0f0f0'");
    auto fresh = d.videoFor(1.0);
    ASSERT_FALSE(fresh.empty());
    std::optional<VideoDecoder::Picture> last;
    for (auto& f : fresh) {
        auto p = decoder.decode(f.payload.data() + 2, f.payload.size() - 2);
        ASSERT_TRUE(p) << decoder.error;
        last = p;
    }
    EXPECT_GT(last->luma[size_t(200) * 1600 + 300], before + 100);
    EXPECT_GT(last->luma[size_t(850) * 1600 + 1500], beforeLow + 100);

    d.bridge->send(R"({"t":"keyframe"})");
    auto key = d.bridge->waitFrame([](const Frame& f) { return f.type == 'V' && (f.payload[0] & 1); });
    ASSERT_TRUE(key);
    EXPECT_TRUE(decoder.decode(key->payload.data() + 2, key->payload.size() - 2)) << decoder.error;
}

// Only changed parts of the screen are read and converted again, into pictures that are
// reused: every picture must still show everything drawn so far, and nothing of where
// the pointer was. Video pictures (NV12) and JPEG pictures (BGRA) alike, and video
// scaled to half the screen's size, whose changed parts are scaled with it.
class StreamDamage : public ::testing::TestWithParam<const char*> {};

TEST_P(StreamDamage, SmallChangesAndPointerMovesAllReachEveryReusedPicture) {
    const bool video = std::string(GetParam()) != "jpeg";
    const bool half = std::string(GetParam()) == "h264_half";
    const int W = half ? 800 : 1600, H = half ? 450 : 900;
    Desktop d;
    NEED_X(d);
    if (!haveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    d.x.run("timeout 10 xsetroot -solid '#202020'");
    d.x.run("timeout 10 xdotool mousemove 1000 600");
    ChildProgram paint({TEST_TOOLS_DIR "/x_paint"}, {{"DISPLAY", d.x.name()}});
    d.bridge->send(std::string(R"({"t":"stream","on":true,"codec":")") + (video ? "h264" : "jpeg") + R"(","w":)" +
                   (half ? "800" : "1920") + R"(,"fps":30})");
    ASSERT_TRUE(d.bridge->waitFor("screen"));

    VideoDecoder decoder(false);
    std::vector<uint8_t> last; // luma of the newest picture, W x H
    int pictures = 0;           // decoded so far
    // Reads pictures until `done` holds for the newest one; false when `seconds` pass first.
    // A generous deadline rather than a fixed wait: a loaded two-core machine may take seconds.
    auto until = [&](const std::function<bool()>& done, double seconds = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            auto f = d.bridge->read(0.05);
            if (!f || (f->type != 'V' && f->type != 'J')) continue;
            if (f->type == 'V') {
                auto p = decoder.decode(f->payload.data() + 2, f->payload.size() - 2);
                if (!p) {
                    ADD_FAILURE() << decoder.error;
                    return false;
                }
                last = p->luma;
            } else {
                std::vector<uint8_t> gray(size_t(W) * H);
                tjhandle tj = tjInitDecompress();
                int rc = tjDecompress2(tj, f->payload.data(), f->payload.size(), gray.data(), 1600, 0, 900, TJPF_GRAY,
                                       0);
                tjDestroy(tj);
                if (rc != 0) {
                    ADD_FAILURE() << "a JPEG picture that does not decode";
                    return false;
                }
                last = gray;
            }
            ++pictures;
            if (last.size() == size_t(W) * H && done()) return true;
        }
        return false;
    };
    // JPEG at quality 55 blurs the edges of small areas more.
    const int bright = video ? 200 : 150, dark = video ? 60 : 90;
    // In screen pixels.
    auto luma = [&](int x, int y) { return int(last[size_t(y * H / 900) * W + size_t(x * W / 1600)]); };
    // The darkest luma in a square around a point.
    auto darkest = [&](int x, int y, int r) {
        int m = 255;
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) m = std::min(m, luma(x + i, y + j));
        return m;
    };
    // The first picture (a JPEG stream sends one in any case, then only what changes).
    ASSERT_TRUE(until([&] { return pictures >= 1; })) << "no picture";
    // Odd places and sizes, some in one row, one across another.
    struct Spot {
        int x, y, w, h;
    } spots[] = {{101, 77, 31, 19}, {400, 80, 40, 40}, {1555, 851, 45, 49}, {0, 0, 3, 3},
                 {790, 433, 17, 21}, {800, 440, 60, 9}, {1201, 301, 99, 7}, {250, 700, 8, 120}};
    for (size_t n = 0; n < std::size(spots); ++n) {
        const Spot& s = spots[n];
        paint.writeLine(std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.w) + " " +
                        std::to_string(s.h) + " f0f0f0");
        ASSERT_TRUE(paint.waitForLine("ok"));
        // The first picture that shows the new spot (one too small for a half-size picture:
        // the next picture, which is all a small change brings once the quantiser is as
        // fine as it goes) must show every spot painted before it too.
        const bool unseen = half && (s.w < 16 || s.h < 16);
        const int from = pictures;
        ASSERT_TRUE(until([&] { return unseen ? pictures >= from + 1 : luma(s.x + s.w / 2, s.y + s.h / 2) > bright; }))
            << "no picture shows spot " << n;
        for (size_t k = 0; k < std::size(spots); ++k) {
            const Spot& t = spots[k];
            if (half && (t.w < 16 || t.h < 16)) continue; // blurred away by the scaling
            int corner = luma(t.x + t.w - 1, t.y + t.h - 1), centre = luma(t.x + t.w / 2, t.y + t.h / 2);
            if (k <= n) {
                if (video && !half) {
                    EXPECT_GT(corner, bright) << "painted " << k << " after " << n;
                }
                EXPECT_GT(centre, bright) << "painted " << k << " after " << n;
            } else {
                EXPECT_LT(centre, dark) << "not yet painted " << k << " after " << n;
            }
        }
        if (::testing::Test::HasFailure()) return;
    }
    // The pointer is drawn in where it is, and leaves no trace where it was.
    d.x.run("timeout 10 xdotool mousemove 420 100");
    EXPECT_TRUE(until([&] { return darkest(420, 100, 6) < 100; })) << "the pointer is drawn in";
    d.x.run("timeout 10 xdotool mousemove 1000 600");
    EXPECT_TRUE(until([&] { return darkest(420, 100, 12) > bright; })) << "the pointer's old place shows the screen again";
}

INSTANTIATE_TEST_SUITE_P(Codecs, StreamDamage, ::testing::Values("h264", "jpeg", "h264_half"),
                         [](const auto& info) { return std::string(info.param); });

TEST(StreamDesktop, JpegStreamSendsJpegPicturesOfTheCaptureSize) {
    Desktop d;
    NEED_X(d);
    d.bridge->send(R"({"t":"stream","on":true,"codec":"jpeg","w":800,"fps":10})");
    auto screen = d.bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    auto jpeg = d.bridge->waitFrame([](const Frame& f) { return f.type == 'J'; });
    ASSERT_TRUE(jpeg);
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    EXPECT_EQ(tjDecompressHeader3(tj, jpeg->payload.data(), jpeg->payload.size(), &w, &h, &sub, &space), 0);
    tjDestroy(tj);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
}

TEST(StreamDesktop, AProbeFlipIsCapturedAndReportedOnce) {
    Desktop d;
    NEED_X(d);
    d.x.run("timeout 10 xsetroot -solid '#808080'");
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1280,"fps":60})");
    ASSERT_TRUE(d.bridge->waitFor("screen"));
    d.videoFor(0.8);
    d.bridge->send(R"({"t":"probe","white":true})");
    auto probed = d.bridge->waitFor("probed", 3);
    ASSERT_TRUE(probed);
    EXPECT_GT((*probed)["cap"].get<double>(), 0);
    EXPECT_GE((*probed)["out"].get<double>(), (*probed)["cap"].get<double>());
    // one answer per ask
    EXPECT_FALSE(d.bridge->waitFor("probed", 0.5));
    d.bridge->send(R"({"t":"probe","white":false})");
    EXPECT_TRUE(d.bridge->waitFor("probed", 3));
}

TEST(StreamDesktop, CurFollowsMoveToWithTheCommandsNumbersAndTheShapeIsSent) {
    Desktop d;
    NEED_X(d);
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":640,"fps":30,"cur":true})");
    ASSERT_TRUE(d.bridge->waitFor("screen"));
    auto shape = d.bridge->waitFor("curimg", 3);
    ASSERT_TRUE(shape);
    EXPECT_FALSE((*shape)["png"].get<std::string>().empty());
    d.bridge->send(R"({"t":"moveTo","x":0.5,"y":1,"q":77,"o":5})");
    auto cur = d.bridge->waitFrame(
        [](const Frame& f) { return f.isMessage("cur") && f.json()["s"] == 77; }, 3);
    ASSERT_TRUE(cur);
    auto j = cur->json();
    EXPECT_EQ(j["o"], 5);
    EXPECT_NEAR(j["x"].get<double>(), 0.5, 1e-9);
    EXPECT_NEAR(j["y"].get<double>(), 1.0, 1e-9);
}

TEST(StreamDesktop, ThePointerIsDrawnInUnlessTheStreamLeavesItOut) {
    Desktop d;
    NEED_X(d);
    d.x.run("timeout 10 xsetroot -solid white");
    d.x.run("timeout 10 xdotool mousemove 400 300");
    // Dark pixels around the pointer's place in the first picture of a stream.
    auto darkNearPointer = [&](bool leaveOut) {
        d.bridge->send(std::string(R"({"t":"stream","on":true,"codec":"h264","w":1600,"fps":30,"cur":)") +
                       (leaveOut ? "true" : "false") + "}");
        EXPECT_TRUE(d.bridge->waitFor("screen"));
        auto f = d.bridge->waitFrame([](const Frame& f) { return f.type == 'V' && (f.payload[0] & 1); });
        EXPECT_TRUE(f);
        if (!f) return -1;
        VideoDecoder decoder(false);
        auto p = decoder.decode(f->payload.data() + 2, f->payload.size() - 2);
        EXPECT_TRUE(p) << decoder.error;
        if (!p) return -1;
        int dark = 0;
        for (int y = 300 - 20; y < 300 + 20; ++y)
            for (int x = 400 - 20; x < 400 + 20; ++x) dark += p->luma[size_t(y) * p->width + x] < 100;
        return dark;
    };
    EXPECT_GT(darkNearPointer(false), 10);
    d.bridge->send(R"({"t":"stream"})");
    EXPECT_EQ(darkNearPointer(true), 0);
}

// A screen of random black and white pixels, new ten times a second: even the coarsest
// quantiser spends several times any common rate on it. The stream still keeps to each
// rate asked for, giving up pictures and then pixels where it must.
TEST(StreamDesktop, NoiseKeepsToEachRateAskedForWithFewerPicturesOrPixelsWhereItMust) {
    XServer x{XServer::Kind::xvfb, 1280, 720};
    if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(x.running()) << "the X server did not come up";
    ChildProgram noise({TEST_TOOLS_DIR "/x_animate", "10", "noise"}, {{"DISPLAY", x.name()}});
    BridgeProcess bridge({{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", x.name()}, {"OSTRANE_DEBUG", std::nullopt}});
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"stream","on":true,"codec":"h264","w":1280,"fps":30})");
    auto screen = bridge.waitFor("screen");
    ASSERT_TRUE(screen);
    ASSERT_EQ((*screen)["bps"], 6000000);

    struct Seen {
        double bitsPerSecond = 0, picturesPerSecond = 0;
        int smallestWidth = 1 << 30;
    };
    // Settles, then measures for a few seconds.
    auto measure = [&](double settle, double seconds) {
        bridge.framesFor(settle);
        auto frames = bridge.framesFor(seconds);
        Seen seen;
        for (const Frame& f : frames) {
            seen.bitsPerSecond += double(f.payload.size() - 2) * 8 / seconds;
            if (f.payload[0] & 1) {
                VideoDecoder decoder(false); // a key frame decodes alone and tells its size
                auto p = decoder.decode(f.payload.data() + 2, f.payload.size() - 2);
                EXPECT_TRUE(p) << decoder.error;
                if (p) seen.smallestWidth = std::min(seen.smallestWidth, p->width);
            }
        }
        seen.picturesPerSecond = double(frames.size()) / seconds;
        return seen;
    };
    struct Step {
        const char* command;
        double asked;
        bool lowered; // the rate cannot be had at 1280x720 and 10 pictures/s
    };
    for (Step step : {Step{nullptr, 6e6, true}, Step{R"({"t":"bitrate"})", 5e5, true},
                      Step{R"({"t":"bitrate","bps":20000000})", 2e7, false}}) {
        if (step.command) bridge.send(step.command);
        Seen seen = measure(5.0, 6.0);
        // Never more than asked; a little under is the buffer it keeps, and varies with how many
        // pictures a busy machine lets through (it measured 15 % under at times).
        EXPECT_LE(seen.bitsPerSecond / step.asked, 1.15) << step.asked << ": " << seen.bitsPerSecond << " bit/s";
        EXPECT_GE(seen.bitsPerSecond / step.asked, 0.75)
            << step.asked << ": " << seen.bitsPerSecond << " bit/s, " << seen.picturesPerSecond << " pictures/s";
        if (step.lowered)
            EXPECT_TRUE(seen.picturesPerSecond < 9 || seen.smallestWidth < 1280)
                << step.asked << ": " << seen.picturesPerSecond << " pictures/s, " << seen.smallestWidth << " wide";
    }
}
