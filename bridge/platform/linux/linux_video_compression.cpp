// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_video_compression.h"

#include "platform/linux/x264_session.h"
#include "platform/linux/x265_session.h"

#include <thread>

namespace hb {

namespace {

class LinuxVideoCompression final : public VideoCompression {
public:
    explicit LinuxVideoCompression(EncoderTuning tuning) : tuning_(std::move(tuning)) {
        if (tuning_.h265PixelRate <= 0) tuning_.h265PixelRate = defaultH265PixelRate();
    }

    std::unique_ptr<CompressionSession> makeSession(Codec codec, int width, int height,
                                                    const SessionSettings& settings, bool lowLatency) override {
        if (codec == Codec::h264)
            return makeX264Session(width, height, settings, lowLatency, tuning_.h264Preset, tuning_.threads);
        // H.265 that would fall behind is no low-delay H.265.
        if (!lowLatency || double(width) * height * std::max(1, settings.fps) > tuning_.h265PixelRate) return nullptr;
        return makeX265Session(width, height, settings, tuning_.h265Preset, tuning_.threads);
    }

private:
    EncoderTuning tuning_;
};

} // namespace

double defaultH265PixelRate() {
    // bench/encode_bench: x265 ultrafast zerolatency made 27 pictures/s at 1920x1080 on
    // 8 busy cores (7 Mpixel/s a core), 47-53/s on a quieter machine; the busy figure,
    // less a little for capture and conversion, is what a stream can count on.
    constexpr double perCore = 6e6;
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return perCore * cores;
}

std::unique_ptr<VideoCompression> makeLinuxVideoCompression(EncoderTuning tuning) {
    return std::make_unique<LinuxVideoCompression>(std::move(tuning));
}

} // namespace hb
