// SPDX-License-Identifier: GPL-3.0-or-later
// The debug line of the picture path's stage timings.
#include "runtime/manual_loop.h"
#include "stream/picture_timings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace hb;

TEST(PictureTimings, WritesOneLineOfMeansAndMaximaPerPeriodAndStartsAfresh) {
    ManualLoop loop;
    std::FILE* sink = std::tmpfile();
    ASSERT_TRUE(sink);
    PictureTimings timings(loop.clock(), sink, 2.0);
    for (double grab : {0.001, 0.003}) {
        timings.add(PictureTimings::grab, grab);
        timings.add(PictureTimings::encode, 0.005);
        timings.picture();
    }
    EXPECT_EQ(std::ftell(sink), 0) << "nothing before the period is over";
    loop.advance(2.0);
    timings.add(PictureTimings::grab, 0.002);
    timings.picture();
    loop.advance(2.5);
    timings.picture();

    std::rewind(sink);
    char buf[512];
    std::string first = std::fgets(buf, sizeof buf, sink) ? buf : "";
    std::string second = std::fgets(buf, sizeof buf, sink) ? buf : "";
    std::fclose(sink);
    EXPECT_EQ(first, "picture path: 3 pictures in 2.0 s, ms mean/max: grab 2.00/3.00 convert 0.00/0.00 wait "
                     "0.00/0.00 encode 5.00/5.00 write 0.00/0.00 delay 0.00/0.00 ahead 0.00/0.00\n");
    EXPECT_EQ(second.rfind("picture path: 1 pictures in 2.5 s, ms mean/max: grab 0.00/0.00", 0), 0u) << second;
}

TEST(PictureTimings, TheLineSaysWhichLeversKeepTheRateInThePeriod) {
    ManualLoop loop;
    std::FILE* sink = std::tmpfile();
    ASSERT_TRUE(sink);
    PictureTimings timings(loop.clock(), sink, 2.0);
    timings.levers({40, 100, 10, 1920, 1080});
    timings.picture();
    loop.advance(2.0);
    timings.levers({51, 160, 40, 960, 540});
    timings.picture();
    std::rewind(sink);
    char buf[512];
    std::string line = std::fgets(buf, sizeof buf, sink) ? buf : "";
    std::fclose(sink);
    EXPECT_NE(line.find(" levers: qp 51, passed over 40 of 160, size 960x540\n"), std::string::npos) << line;
}
