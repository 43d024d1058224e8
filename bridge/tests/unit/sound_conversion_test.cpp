// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/sound_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace hb;

namespace {

// Copies the floats' bytes as they lie in memory, four bytes per sample.
std::vector<uint8_t> floats(const std::vector<float>& values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Builds one plane holding every channel, frame after frame. frames is the sample count over
// channels, so 4 samples in 2 channels give 2 frames.
SoundBuffer interleaved(const std::vector<float>& samples, int channels) {
    SoundBuffer b;
    b.channels = channels;
    b.frames = samples.size() / size_t(channels);
    b.planes = {floats(samples)};
    return b;
}

// Reads sample index as a little-endian byte pair: bytes 0xFF then 0x3F give 0x3FFF, which is
// 16383.
int16_t sampleAt(const Bytes& out, size_t index) {
    return int16_t(uint16_t(out[index * 2]) | uint16_t(out[index * 2 + 1]) << 8);
}

// Decodes the whole output; an odd trailing byte would be ignored.
std::vector<int16_t> samples(const Bytes& out) {
    std::vector<int16_t> s;
    for (size_t i = 0; i < out.size() / 2; ++i) s.push_back(sampleAt(out, i));
    return s;
}

} // namespace

TEST(SoundConversion, SamplesBecomeClippedSixteenBitValues) {
    struct Case {
        float in;
        int16_t out;
    };
    // The values fit scaling by 32767 and cutting toward zero: 0.5 gives 16383.5, kept as 16383,
    // and -0.25 gives -8191.75, kept as -8191. Anything past ±1, however large, stops at ±32767,
    // so -32768 is never produced.
    const Case cases[] = {{0.0f, 0},        {0.5f, 16383},     {-0.5f, -16383}, {1.0f, 32767},   {1.5f, 32767},
                          {-1.0f, -32767},  {-1.5f, -32767},   {0.99999f, 32766}, {1e-6f, 0},     {-0.25f, -8191},
                          {1e30f, 32767},   {-1e30f, -32767}};
    for (const Case& c : cases) {
        Bytes out;
        // Each value goes in as both sides of one stereo frame, so both output samples must match.
        auto peak = convertSound(interleaved({c.in, c.in}, 2), out);
        ASSERT_TRUE(peak) << c.in;
        EXPECT_EQ(samples(out), (std::vector<int16_t>{c.out, c.out})) << c.in;
    }
}

TEST(SoundConversion, BrokenSampleIsSilenceAndDoesNotRaiseThePeak) {
    Bytes out;
    // The NaN left side comes out as 0 and is left out of the peak. The peak is then the right
    // side's 0.25.
    auto peak = convertSound(interleaved({std::nanf(""), 0.25f}, 2), out);
    ASSERT_TRUE(peak);
    EXPECT_FLOAT_EQ(*peak, 0.25f);
    EXPECT_EQ(samples(out), (std::vector<int16_t>{0, 8191}));
}

TEST(SoundConversion, FourHundredEightyStereoFramesGiveNineteenHundredTwentyBytes) {
    // 960 floats are 480 stereo frames. Each frame gives two 16-bit samples, 4 bytes, so the
    // output is 1920 bytes.
    std::vector<float> s(960, 0.1f);
    Bytes out;
    ASSERT_TRUE(convertSound(interleaved(s, 2), out));
    EXPECT_EQ(out.size(), 1920u);
}

TEST(SoundConversion, LayoutsGiveLeftThenRight) {
    struct Case {
        const char* name;
        SoundBuffer buffer;
        std::vector<int16_t> expected;
    };
    SoundBuffer planar;
    planar.channels = 2;
    planar.frames = 2;
    planar.planes = {floats({0.5f, -0.5f}), floats({0.25f, -0.25f})};
    SoundBuffer planarEmptyRight = planar;
    planarEmptyRight.planes[1].clear();
    SoundBuffer planarShortRight = planar;
    planarShortRight.planes[1] = floats({0.25f});
    // Output is always left then right for each frame. Mono is copied to both sides, and channels
    // past the second are dropped. A planar right plane that is empty, or shorter than the frame
    // count, gives way to the left samples.
    const Case cases[] = {
        {"stereo interleaved", interleaved({0.5f, 0.25f, -0.5f, -0.25f}, 2), {16383, 8191, -16383, -8191}},
        {"mono doubled", interleaved({0.5f, -0.25f}, 1), {16383, 16383, -8191, -8191}},
        {"four channels keep the first two", interleaved({0.5f, 0.25f, 0.9f, 0.9f, -0.5f, -0.25f, 0.9f, 0.9f}, 4),
         {16383, 8191, -16383, -8191}},
        {"planar", planar, {16383, 8191, -16383, -8191}},
        {"planar without right data", planarEmptyRight, {16383, 16383, -16383, -16383}},
        {"planar with a short right plane", planarShortRight, {16383, 16383, -16383, -16383}},
    };
    for (const Case& c : cases) {
        Bytes out;
        ASSERT_TRUE(convertSound(c.buffer, out)) << c.name;
        EXPECT_EQ(samples(out), c.expected) << c.name;
    }
}

TEST(SoundConversion, UnusableBuffersAreDropped) {
    auto good = [] { return interleaved({0.5f, 0.5f, 0.5f, 0.5f}, 2); };
    struct Case {
        const char* name;
        SoundBuffer buffer;
    };
    SoundBuffer screen = good();
    screen.kind = SoundBuffer::Kind::screen;
    SoundBuffer invalid = good();
    invalid.valid = false;
    SoundBuffer integers = good();
    integers.format = SoundBuffer::Format::other;
    SoundBuffer empty = good();
    empty.frames = 0;
    SoundBuffer shortData = good();
    shortData.frames = 3; // 3 stereo frames need 24 bytes, 16 are there
    SoundBuffer noChannels = good();
    noChannels.channels = 0;
    SoundBuffer noPlanes = good();
    noPlanes.planes.clear();
    const Case cases[] = {{"screen buffer", screen},  {"invalid", invalid},       {"not float", integers},
                          {"no frames", empty},        {"too short", shortData},   {"no channels", noChannels},
                          {"no data at all", noPlanes}};
    for (const Case& c : cases) {
        // The output is prefilled so that each case also proves a dropped buffer leaves the output
        // empty, not as it was.
        Bytes out{1, 2, 3};
        EXPECT_FALSE(convertSound(c.buffer, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

TEST(SoundConversion, PeakIsTheLargestMagnitudeOfEitherSide) {
    Bytes out;
    // The peak is the largest magnitude over both sides: the magnitude 0.7 of -0.7 beats 0.1, 0.3
    // and 0.2.
    auto peak = convertSound(interleaved({0.1f, -0.7f, 0.3f, 0.2f}, 2), out);
    ASSERT_TRUE(peak);
    EXPECT_FLOAT_EQ(*peak, 0.7f);
}
