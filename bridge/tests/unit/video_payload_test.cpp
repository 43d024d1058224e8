// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/video_payload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hb;

// Each case converts a copy of its input in place and compares bytes only when the call succeeds,
// so failing cases say nothing about what is left in the buffer. In "two units", a 4-byte
// big-endian length 1 is followed by one byte, then length 2 by two bytes, and each prefix becomes
// 0,0,0,1. Rejected inputs are a zero length, a length running past the end, a length of
// 0xffffffff, and 1 or 3 trailing bytes, which are too few to hold a prefix.
TEST(VideoPayload, LengthPrefixedUnitsBecomeStartCodesInPlace) {
    struct Case {
        const char* name;
        Bytes in;
        bool ok;
        Bytes out;
    };
    const Case cases[] = {
        {"one unit", {0, 0, 0, 5, 1, 2, 3, 4, 5}, true, {0, 0, 0, 1, 1, 2, 3, 4, 5}},
        {"two units", {0, 0, 0, 1, 9, 0, 0, 0, 2, 7, 8}, true, {0, 0, 0, 1, 9, 0, 0, 0, 1, 7, 8}},
        {"empty data", {}, true, {}},
        {"zero length", {0, 0, 0, 0, 1}, false, {}},
        {"past the end", {0, 0, 0, 6, 1, 2, 3, 4, 5}, false, {}},
        {"one stray byte", {0, 0, 0, 1, 9, 0xaa}, false, {}},
        {"three stray bytes", {0, 0, 0, 1, 9, 0, 0, 0}, false, {}},
        {"huge length", {0xff, 0xff, 0xff, 0xff, 1}, false, {}},
    };
    for (const auto& c : cases) {
        Bytes data = c.in;
        EXPECT_EQ(toStartCodes(data.data(), data.size()), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(data, c.out) << c.name;
        }
    }
}

// The delay is truncated toward zero (12.9 gives 12) and clamped to 0..255. Negative values, NaN
// and infinity all give 0, so infinity does not clamp up to 255.
TEST(VideoPayload, DelayByteIsTruncatedMillisecondsUpTo255) {
    EXPECT_EQ(delayByte(0), 0);
    EXPECT_EQ(delayByte(12.9), 12);
    EXPECT_EQ(delayByte(255), 255);
    EXPECT_EQ(delayByte(300), 255);
    EXPECT_EQ(delayByte(-4), 0);
    EXPECT_EQ(delayByte(std::nan("")), 0);
    EXPECT_EQ(delayByte(std::numeric_limits<double>::infinity()), 0);
}

TEST(VideoPayload, KeyFramesCarryFlagsAndParameterSetsOthersDoNot) {
    auto format = std::make_shared<FormatDescription>();
    format->codec = Codec::h265;
    format->parameterSets = {{0x40, 1}, {0x42, 1}, {0x44, 1}};
    CompressedSample sample;
    sample.format = format;
    sample.data = {0, 0, 0, 2, 0x26, 0x01};

    // The key frame starts with 5, then the delay byte (300 clamps to 255), then each parameter
    // set in order behind a 0,0,0,1 start code, then the sample converted to start codes.
    auto key = videoPayload(sample, 300);
    ASSERT_TRUE(key);
    Bytes expected = {5, 255, 0, 0, 0, 1, 0x40, 1, 0, 0, 0, 1, 0x42, 1, 0, 0, 0, 1, 0x44, 1, 0, 0, 0, 1, 0x26, 0x01};
    EXPECT_EQ(*key, expected);

    sample.notSync = true;
    format->codec = Codec::h264;
    // After the sample is marked notSync and the codec is switched to h264, the first byte is 0,
    // the delay is 3 (3.5 truncated), and no parameter sets appear even though the format still
    // holds three.
    auto delta = videoPayload(sample, 3.5);
    ASSERT_TRUE(delta);
    EXPECT_EQ(*delta, (Bytes{0, 3, 0, 0, 0, 1, 0x26, 0x01}));

    sample.data.push_back(7); // a stray byte spoils the picture
    // The trailing byte is not covered by any length prefix, so the conversion fails and
    // videoPayload gives an empty result.
    EXPECT_FALSE(videoPayload(sample, 0));
}
