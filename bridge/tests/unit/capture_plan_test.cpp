// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/capture_plan.h"

#include <gtest/gtest.h>

using namespace hb;

TEST(CapturePlan, SizeRateAndBitRateFollowTheRequestAndTheDisplay) {
    struct Case {
        const char* name;
        int maxWidth, fps;
        bool video, hevc;
        int pixelWidth;
        double pw, ph;
        CapturePlan want;
    };
    const Case cases[] = {
        {"narrow request is raised to 320", 100, 60, true, false, 2560, 2560, 1440, {320, 180, 60, 60, 6000000}},
        {"a little smaller than the display: video takes the display", 2000, 60, true, false, 2560, 1280, 720,
         {2560, 1440, 60, 60, 17694720}},
        {"the same for JPEG stays at the request", 2000, 60, false, false, 2560, 1280, 720, {2000, 1124, 30, 30, 0}},
        {"5K video is captured at 4K", 5120, 60, true, false, 5120, 2560, 1440, {3840, 2160, 60, 60, 39813120}},
        {"4K at 120 is held to 60 for H.264", 3840, 120, true, false, 3840, 3840, 2160,
         {3840, 2160, 60, 60, 39813120}},
        {"4K at 120 for H.265 keeps 120, the limit aside", 3840, 120, true, true, 3840, 3840, 2160,
         {3840, 2160, 120, 60, 45000000}},
        {"1280x800 at 60 gets the floor", 1280, 60, true, false, 1280, 1280, 800, {1280, 800, 60, 60, 6000000}},
        {"JPEG at 100 captures at 30", 1920, 100, false, false, 1920, 1920, 1080, {1920, 1080, 30, 30, 0}},
        {"fps 0 is raised to 1", 1920, 0, true, false, 1920, 1920, 1080, {1920, 1080, 1, 1, 6000000}},
        {"1080p at 240 stays at 240", 1920, 240, true, false, 1920, 1920, 1080, {1920, 1080, 240, 240, 18911232}},
        {"odd sizes are made even", 1001, 30, false, false, 1001, 1001, 601, {1000, 600, 30, 30, 0}},
    };
    for (const auto& c : cases) {
        CapturePlan got = planCapture(c.maxWidth, c.fps, c.video, c.hevc, c.pixelWidth, c.pw, c.ph);
        EXPECT_EQ(got.width, c.want.width) << c.name;
        EXPECT_EQ(got.height, c.want.height) << c.name;
        EXPECT_EQ(got.fps, c.want.fps) << c.name;
        EXPECT_EQ(got.limit, c.want.limit) << c.name;
        EXPECT_EQ(got.bitrate, c.want.bitrate) << c.name;
    }
}

TEST(CapturePlan, RateLimitRowsByMacroblocks) {
    // 2073600 / macroblocks below fps picks the first row that holds.
    EXPECT_EQ(fpsLimit(1920, 1080, 60), 60);    // 8160 blocks allow 254
    EXPECT_EQ(fpsLimit(2560, 1600, 200), 120);  // 16000 blocks
    EXPECT_EQ(fpsLimit(2880, 1800, 200), 100);  // 20340 blocks
    EXPECT_EQ(fpsLimit(3200, 1800, 200), 90);   // 22600 blocks
    EXPECT_EQ(fpsLimit(3200, 2048, 200), 75);   // 25600 blocks
    EXPECT_EQ(fpsLimit(3456, 2160, 200), 60);   // 29160 blocks
    EXPECT_EQ(fpsLimit(4096, 2304, 200), 50);   // 256*144 = 36864
    EXPECT_EQ(fpsLimit(5120, 2880, 200), 30);   // 57600 blocks
    EXPECT_EQ(fpsLimit(0, 0, 30), 30);          // no blocks counts as one
}
