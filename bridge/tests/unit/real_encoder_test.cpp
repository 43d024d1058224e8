// SPDX-License-Identifier: GPL-3.0-or-later
// The real encoders: their output goes through our payload assembly and must decode.
#include "platform/linux/linux_video_compression.h"
#include "stream/encoder.h"
#include "support/video_decoder.h"

#include <random>

#include "stream_fixture.h"

using namespace hb;

namespace {

// A moving picture with a bright square whose place the decoder can find again.
PicturePtr movingPicture(int w, int h, int n) {
    auto p = Picture::make(PixelFormat::nv12, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool square = x >= 8 * n && x < 8 * n + 32 && y >= 16 && y < 48;
            p->plane(0)[size_t(y) * p->stride[0] + x] = square ? 235 : uint8_t(40 + (x + y) % 64);
        }
    std::fill(p->data.begin() + p->offset[1], p->data.end(), 128);
    return p;
}

struct Case {
    const char* name;
    bool hevc;
    int width, height;
};

class RealEncoder : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(RealEncoder, PayloadsDecodePictureByPictureAndForcedKeyFramesComeBack) {
    // Each instance runs one codec and size through the whole path: twelve pictures at 30 per
    // second on a manual clock, a bitrate change before the fifth, a forced key frame on the
    // eighth, and then every recorded payload is checked byte by byte and decoded.
    const Case c = GetParam();
    ManualLoop loop;
    hbtest::StreamRecorder out;
    Complaints complaints(out, loop.clock());
    ProbeClock probe(loop.clock(), out);
    auto compression = makeLinuxVideoCompression();
    // The two trailing numbers are the starting rate in bits per second and the codec choice, here
    // taken from the case.
    auto encoder = Encoder::make({*compression, out, loop.clock(), complaints, probe}, c.width, c.height, 30,
                                 6000000, c.hevc, 0);
    ASSERT_TRUE(encoder);
    ASSERT_EQ(encoder->hevc(), c.hevc);

    const int pictures = 12;
    for (int n = 0; n < pictures; ++n) {
        // Set before picture 7 is encoded, so picture 7 is expected to be the only key frame
        // besides picture 0.
        if (n == 7) encoder->forceKey = true;
        if (n == 4) encoder->setBitrate(8000000); // changeable while running
        ASSERT_EQ(encoder->encode(movingPicture(c.width, c.height, n), loop.now()), 0);
        // The clock moves one picture interval after each encode, so timestamps keep to 30 per
        // second.
        loop.advance(1.0 / 30);
    }
    auto payloads = out.payloads(frame::video);
    // One payload per picture shows that the encoder keeps no pictures waiting for later ones.
    ASSERT_EQ(payloads.size(), size_t(pictures)) << "no picture may be held back";
    EXPECT_TRUE(out.notes().empty());

    hbtest::VideoDecoder decoder(c.hevc);
    uint8_t hevcFlag = c.hevc ? 4 : 0;
    for (int n = 0; n < pictures; ++n) {
        const Bytes& p = payloads[size_t(n)];
        bool key = n == 0 || n == 7;
        // The first payload byte carries the key flag in bit 0 and the codec in bit 2 (value 4);
        // the NAL data starts after the first two bytes.
        EXPECT_EQ(p[0], uint8_t((key ? 1 : 0) | hevcFlag)) << n;
        auto types = hbtest::nalTypes(p.data() + 2, p.size() - 2, c.hevc);
        ASSERT_FALSE(types.empty());
        if (key) {
            // A key payload must open with the parameter sets in order: types 32, 33, 34 for
            // H.265, 7 and 8 for H.264.
            auto sets = c.hevc ? std::vector<int>{32, 33, 34} : std::vector<int>{7, 8};
            EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + long(sets.size())), sets) << n;
        } else {
            // Any other payload must hold no parameter sets at all.
            for (int t : types) EXPECT_TRUE(c.hevc ? (t < 32 || t > 34) : (t != 7 && t != 8)) << n;
        }
        auto picture = decoder.decode(p.data() + 2, p.size() - 2);
        ASSERT_TRUE(picture) << n << ": " << decoder.error;
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->key, key) << n;
        // the bright square is where it was painted
        EXPECT_GT(picture->luma[size_t(32) * c.width + 8 * n + 16], 180) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, RealEncoder,
                         ::testing::Values(Case{"h264", false, 320, 180}, Case{"h265", true, 320, 184}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the H.265 limit set to 1920x1080 at 30 per second (about 62 million pixels a second), 1080p
// at 60 needs twice that and is refused, and the small size at 60 is offered only when the last
// argument is true; H.264 is not held to this limit.
TEST(RealEncoderChoice, H265BeyondWhatTheMachineKeepsUpWithIsNotOffered) {
    EncoderTuning tuning;
    tuning.h265PixelRate = 1920.0 * 1080 * 30;
    auto compression = makeLinuxVideoCompression(tuning);
    SessionSettings at60{60, 6000000, 0};
    EXPECT_FALSE(compression->makeSession(Codec::h265, 1920, 1080, at60, true));
    EXPECT_FALSE(compression->makeSession(Codec::h265, 640, 360, at60, false)); // only with low delay
    EXPECT_TRUE(compression->makeSession(Codec::h265, 640, 360, at60, true));
    EXPECT_TRUE(compression->makeSession(Codec::h264, 1920, 1080, at60, true));
}

namespace {

// Reads the bits of one NAL unit's payload (emulation prevention bytes removed).
class Bits {
public:
    // Holds the unit's payload bytes with emulation prevention removed and reads them from the
    // most significant bit down; reading past the end throws through `at`.
    explicit Bits(std::vector<uint8_t> rbsp) : data_(std::move(rbsp)) {}
    static Bits of(const uint8_t* nal, size_t size) {
        std::vector<uint8_t> out;
        // Starting at index 1 skips the one-byte NAL header, which is only right for H.264 units.
        for (size_t i = 1; i < size; ++i) { // past the NAL header
            // A 00 00 03 sequence keeps its two zeros and drops the 03, so 00 00 03 01 reads back
            // as 00 00 01.
            if (i + 2 < size && nal[i] == 0 && nal[i + 1] == 0 && nal[i + 2] == 3) {
                out.insert(out.end(), {0, 0});
                i += 2;
                continue;
            }
            out.push_back(nal[i]);
        }
        return Bits(std::move(out));
    }
    unsigned u(int n) {
        unsigned v = 0;
        while (n-- > 0) {
            v = (v << 1) | ((data_.at(pos_ / 8) >> (7 - pos_ % 8)) & 1);
            ++pos_;
        }
        return v;
    }
    // Unsigned Exp-Golomb: counts leading zero bits, consumes the one, then reads that many more
    // bits; for 00111 that is 2 zeros and then 11, giving 4 - 1 + 3 = 6.
    unsigned ue() {
        int zeros = 0;
        while (u(1) == 0) ++zeros;
        return (1u << zeros) - 1 + u(zeros);
    }
    int se() {
        // Maps the unsigned code onto signed values by alternating sign: 1 gives 1, 2 gives -1, 3
        // gives 2, 4 gives -2.
        unsigned k = ue();
        return k & 1 ? int(k + 1) / 2 : -int(k / 2);
    }

private:
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
};

// The NAL units of an Annex B stream, each without its start code.
std::vector<std::pair<const uint8_t*, size_t>> nalUnits(const uint8_t* data, size_t size) {
    std::vector<size_t> starts;
    // Only four-byte start codes (00 00 00 01) are found; each start records the index just past
    // the code.
    for (size_t i = 0; i + 4 <= size; ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 1) starts.push_back(i + 4);
    std::vector<std::pair<const uint8_t*, size_t>> units;
    for (size_t k = 0; k < starts.size(); ++k) {
        // A unit runs to four bytes before the next start, or to the end of the data for the last
        // one.
        size_t end = k + 1 < starts.size() ? starts[k + 1] - 4 : size;
        units.emplace_back(data + starts[k], end - starts[k]);
    }
    return units;
}

} // namespace

TEST(RealEncoderH264, TheStreamIsHighProfileWithCabacAndThe8x8TransformOneReferenceAndNoReordering) {
    ManualLoop loop;
    hbtest::StreamRecorder out;
    Complaints complaints(out, loop.clock());
    ProbeClock probe(loop.clock(), out);
    auto compression = makeLinuxVideoCompression();
    auto encoder = Encoder::make({*compression, out, loop.clock(), complaints, probe}, 640, 360, 60, 6000000, false, 0);
    ASSERT_TRUE(encoder);
    for (int n = 0; n < 6; ++n) {
        ASSERT_EQ(encoder->encode(movingPicture(640, 360, n), loop.now()), 0);
        loop.advance(1.0 / 60);
    }
    auto payloads = out.payloads(frame::video);
    ASSERT_EQ(payloads.size(), 6u) << "each picture leaves before the next one is taken";
    const Bytes& key = payloads[0];
    auto units = nalUnits(key.data() + 2, key.size() - 2);
    ASSERT_GE(units.size(), 3u);
    // The low five bits of the header byte are the H.264 NAL type: the first unit must be the SPS
    // (7) and the second the PPS (8).
    ASSERT_EQ(units[0].first[0] & 0x1f, 7);
    ASSERT_EQ(units[1].first[0] & 0x1f, 8);

    Bits sps = Bits::of(units[0].first, units[0].second);
    EXPECT_EQ(sps.u(8), 100u) << "profile_idc: High";
    sps.u(8); // constraint flags
    sps.u(8); // level
    sps.ue(); // sps id
    // chroma_format_idc and the bit depths are present here because profile 100 carries them.
    EXPECT_EQ(sps.ue(), 1u) << "4:2:0";
    EXPECT_EQ(sps.ue(), 0u) << "8-bit luma";
    EXPECT_EQ(sps.ue(), 0u) << "8-bit chroma";
    // The transform-bypass flag for lossless coding, read and ignored.
    sps.u(1);
    // Scaling matrices would add fields before the next syntax element, so the parse cannot go on
    // if they are present.
    ASSERT_EQ(sps.u(1), 0u) << "no scaling matrices";
    sps.ue(); // log2_max_frame_num - 4
    unsigned pocType = sps.ue();
    // Picture order count type 1 would add a variable-length list, so only types 0 and 2 are
    // parsed; type 0 brings one more field.
    ASSERT_NE(pocType, 1u);
    if (pocType == 0) sps.ue();
    // max_num_ref_frames, the next field after the picture order count fields.
    EXPECT_EQ(sps.ue(), 1u) << "one reference picture";

    Bits pps = Bits::of(units[1].first, units[1].second);
    // The PPS id and then the SPS id it refers to.
    pps.ue();
    pps.ue();
    EXPECT_EQ(pps.u(1), 1u) << "CABAC";
    // The field-order flag, skipped.
    pps.u(1);
    // One slice group means no slice group map follows.
    ASSERT_EQ(pps.ue(), 0u) << "one slice group";
    // Default reference counts for both lists, weighted prediction flags, initial QP and QS, and
    // the chroma QP offset are skipped in order.
    pps.ue();
    pps.ue();
    pps.u(1);
    pps.u(2);
    pps.se();
    pps.se();
    pps.se();
    // The deblocking control, constrained intra and redundant picture count flags come right
    // before the 8x8 transform flag.
    pps.u(3);
    EXPECT_EQ(pps.u(1), 1u) << "transform_8x8_mode_flag";

    hbtest::VideoDecoder decoder(false);
    // Every payload after the key frame must decode, in order, with the same decoder.
    for (const Bytes& p : payloads) ASSERT_TRUE(decoder.decode(p.data() + 2, p.size() - 2)) << decoder.error;
}

// Receivers that take less than High (WebRTC in some browsers) get Main, with CABAC, or
// Constrained Baseline, without; both still decode picture by picture.
TEST(RealEncoderH264, MainAndConstrainedBaselineComeWhenAskedFor) {
    const struct {
        H264Profile profile;
        unsigned profileIdc;
        unsigned cabac;
    } cases[] = {{H264Profile::main, 77, 1}, {H264Profile::constrainedBaseline, 66, 0}};
    for (const auto& c : cases) {
        ManualLoop loop;
        hbtest::StreamRecorder out;
        Complaints complaints(out, loop.clock());
        ProbeClock probe(loop.clock(), out);
        auto compression = makeLinuxVideoCompression();
        auto encoder =
            Encoder::make({*compression, out, loop.clock(), complaints, probe}, 640, 360, 60, 6000000, false, 0, c.profile);
        ASSERT_TRUE(encoder);
        for (int n = 0; n < 4; ++n) {
            ASSERT_EQ(encoder->encode(movingPicture(640, 360, n), loop.now()), 0);
            loop.advance(1.0 / 60);
        }
        auto payloads = out.payloads(frame::video);
        ASSERT_EQ(payloads.size(), 4u);
        auto units = nalUnits(payloads[0].data() + 2, payloads[0].size() - 2);
        ASSERT_GE(units.size(), 3u);
        Bits sps = Bits::of(units[0].first, units[0].second);
        EXPECT_EQ(sps.u(8), c.profileIdc);
        Bits pps = Bits::of(units[1].first, units[1].second);
        pps.ue();
        pps.ue();
        EXPECT_EQ(pps.u(1), c.cabac) << "entropy_coding_mode_flag for profile " << c.profileIdc;
        hbtest::VideoDecoder decoder(false);
        for (const Bytes& p : payloads) ASSERT_TRUE(decoder.decode(p.data() + 2, p.size() - 2)) << decoder.error;
    }
}

// What the capture says stayed the same is passed over: a change it does not report is
// not coded (which shows the encoder trusts it), one it reports is. Without a report
// both are coded.
TEST(RealEncoderH264, BlocksTheCaptureReportsUnchangedArePassedOverAndChangedOnesCoded) {
    // 192 rows is a whole number of 16-pixel blocks.
    const int w = 320, h = 192;
    auto flat = [&](uint64_t serial) {
        auto p = Picture::make(PixelFormat::nv12, w, h);
        std::fill(p->data.begin(), p->data.begin() + long(p->offset[1]), 60);
        std::fill(p->data.begin() + long(p->offset[1]), p->data.end(), 128);
        p->serial = serial;
        // Each flat picture claims the whole frame changed; the second picture then narrows this
        // to one square.
        p->changes = {{0, 0, w, h}};
        return p;
    };
    auto paint = [&](Picture& p, PixelRect r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::fill_n(p.plane(0) + size_t(y) * p.stride[0] + r.x, r.w, uint8_t(235));
    };
    const PixelRect reported{32, 32, 32, 32}, unreported{224, 128, 32, 32};
    for (bool told : {true, false}) {
        SCOPED_TRACE(told ? "changes reported" : "no report");
        ManualLoop loop;
        hbtest::StreamRecorder out;
        Complaints complaints(out, loop.clock());
        ProbeClock probe(loop.clock(), out);
        auto compression = makeLinuxVideoCompression();
        auto encoder = Encoder::make({*compression, out, loop.clock(), complaints, probe}, w, h, 60, 6000000, false, 0);
        ASSERT_TRUE(encoder);
        // Serial 0 stands for the case without a report: the test expects both squares coded there
        // even though the change list names only one.
        ASSERT_EQ(encoder->encode(flat(told ? 500 : 0), loop.now()), 0);
        loop.advance(1.0 / 60);
        auto next = flat(told ? 501 : 0);
        // Both squares are painted bright, but only `reported` is listed as changed.
        paint(*next, reported);
        paint(*next, unreported);
        next->changes = {reported};
        ASSERT_EQ(encoder->encode(next, loop.now()), 0);

        auto payloads = out.payloads(frame::video);
        ASSERT_EQ(payloads.size(), 2u);
        hbtest::VideoDecoder decoder(false);
        ASSERT_TRUE(decoder.decode(payloads[0].data() + 2, payloads[0].size() - 2)) << decoder.error;
        auto second = decoder.decode(payloads[1].data() + 2, payloads[1].size() - 2);
        ASSERT_TRUE(second) << decoder.error;
        // Samples the luma at the centre of a square in the decoded second picture; the flat
        // background is 60.
        auto at = [&](PixelRect r) { return second->luma[size_t(r.y + r.h / 2) * w + r.x + r.w / 2]; };
        EXPECT_GT(at(reported), 180);
        // Left at the earlier flat value because the capture listed it as unchanged.
        if (told) EXPECT_LT(at(unreported), 100) << "passed over as the capture said";
        else EXPECT_GT(at(unreported), 180);
    }
}

// Noise at 500 kbit/s: x264 keeps to the rate by passing pictures over and coding a
// smaller picture, which decodes; a key frame asked for still comes at once.
TEST(RealEncoderH264, NoiseKeepsToALowRateWithFewerAndSmallerPicturesAndKeyFramesStillComeAtOnce) {
    const int w = 640, h = 360, fps = 30;
    const int64_t rate = 500000;
    ManualLoop loop;
    hbtest::StreamRecorder out;
    Complaints complaints(out, loop.clock());
    ProbeClock probe(loop.clock(), out);
    auto compression = makeLinuxVideoCompression();
    auto encoder = Encoder::make({*compression, out, loop.clock(), complaints, probe}, w, h, fps, rate, false, 0);
    ASSERT_TRUE(encoder);
    std::mt19937 random(3);
    auto noise = [&](uint64_t serial) {
        auto p = Picture::make(PixelFormat::nv12, w, h);
        // Each luma sample is independently 235 or 16, so no picture resembles the one before and
        // the quantiser alone cannot reach the rate.
        for (size_t i = 0; i < p->offset[1]; ++i) p->data[i] = random() & 1 ? 235 : 16;
        std::fill(p->data.begin() + long(p->offset[1]), p->data.end(), 128);
        p->serial = serial;
        p->changes = {{0, 0, w, h}};
        return p;
    };
    size_t before = 0;
    uint64_t serial = 1000;
    double settledAt = 0;
    for (int n = 0; n < fps * 9; ++n) {
        // Measurement starts after four seconds, once the rate control has settled, and covers the
        // last five.
        if (n == fps * 4) {
            settledAt = loop.now();
            before = out.payloads(frame::video).size();
        }
        ASSERT_EQ(encoder->encode(noise(++serial), loop.now()), 0);
        loop.advance(1.0 / fps);
    }
    auto payloads = out.payloads(frame::video);
    double bits = 0;
    // Counts whole payloads, header bytes included, against the asked rate.
    for (size_t i = before; i < payloads.size(); ++i) bits += double(payloads[i].size()) * 8;
    double seconds = loop.now() - settledAt;
    EXPECT_NEAR(bits / seconds / double(rate), 1.0, 0.15);
    // At most 24 of the 30 pictures per second may leave, so some must have been passed over.
    EXPECT_LT(double(payloads.size() - before) / seconds, fps * 0.8) << "pictures were passed over";
    RateLevers levers = encoder->levers();
    EXPECT_GT(levers.skipped, 0u);
    EXPECT_LT(levers.width, w) << "and the picture coded smaller";

    // The smaller picture decodes from its own key frame at its own size.
    size_t key = payloads.size();
    while (key > 0 && !(payloads[key - 1][0] & 1)) --key;
    ASSERT_GT(key, 0u);
    hbtest::VideoDecoder decoder(false);
    auto small = decoder.decode(payloads[key - 1].data() + 2, payloads[key - 1].size() - 2);
    ASSERT_TRUE(small) << decoder.error;
    // The decoded width must match the width the encoder reports coding at, not the captured 640.
    EXPECT_EQ(small->width, levers.width);

    // Right after a picture (the buffer full), a key frame asked for comes all the same.
    encoder->forceKey = true;
    size_t count = out.payloads(frame::video).size();
    ASSERT_EQ(encoder->encode(noise(++serial), loop.now()), 0);
    auto after = out.payloads(frame::video);
    ASSERT_EQ(after.size(), count + 1);
    EXPECT_EQ(after.back()[0] & 1, 1);
}
