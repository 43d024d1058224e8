// The real encoders: their output goes through our payload assembly and must decode.
#include "platform/linux/linux_video_compression.h"
#include "stream/encoder.h"
#include "support/video_decoder.h"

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
    const Case c = GetParam();
    ManualLoop loop;
    hbtest::StreamRecorder out;
    Complaints complaints(out, loop.clock());
    ProbeClock probe(loop.clock(), out);
    auto compression = makeLinuxVideoCompression();
    auto encoder = Encoder::make({*compression, out, loop.clock(), complaints, probe}, c.width, c.height, 30,
                                 6000000, c.hevc, 0);
    ASSERT_TRUE(encoder);
    ASSERT_EQ(encoder->hevc(), c.hevc);

    const int pictures = 12;
    for (int n = 0; n < pictures; ++n) {
        if (n == 7) encoder->forceKey = true;
        if (n == 4) encoder->setBitrate(8000000); // changeable while running
        ASSERT_EQ(encoder->encode(movingPicture(c.width, c.height, n), loop.now()), 0);
        loop.advance(1.0 / 30);
    }
    auto payloads = out.payloads(frame::video);
    ASSERT_EQ(payloads.size(), size_t(pictures)) << "no picture may be held back";
    EXPECT_TRUE(out.notes().empty());

    hbtest::VideoDecoder decoder(c.hevc);
    uint8_t hevcFlag = c.hevc ? 4 : 0;
    for (int n = 0; n < pictures; ++n) {
        const Bytes& p = payloads[size_t(n)];
        bool key = n == 0 || n == 7;
        EXPECT_EQ(p[0], uint8_t((key ? 1 : 0) | hevcFlag)) << n;
        auto types = hbtest::nalTypes(p.data() + 2, p.size() - 2, c.hevc);
        ASSERT_FALSE(types.empty());
        if (key) {
            auto sets = c.hevc ? std::vector<int>{32, 33, 34} : std::vector<int>{7, 8};
            EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + long(sets.size())), sets) << n;
        } else {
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
