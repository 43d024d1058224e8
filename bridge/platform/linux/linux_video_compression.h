#pragma once

#include "platform/video_compression.h"

#include <memory>
#include <string>

namespace hb {

// Encoder choices, picked by measurement (see bench/encode_bench.cpp).
struct EncoderTuning {
    std::string h264Preset = "ultrafast";
    std::string h265Preset = "ultrafast";
    // Pixels per second that H.265 keeps up with in real time; beyond it the service
    // offers no low-delay H.265 and the stream falls back to H.264. 0: from the cores.
    double h265PixelRate = 0;
    int threads = 0; // 0: automatic
};

// x264 and x265, used directly: zerolatency tuning, no B-frames, key frames only
// when forced, length-prefixed output and the parameter sets from the headers.
std::unique_ptr<VideoCompression> makeLinuxVideoCompression(EncoderTuning tuning = {});

// H.265 pixels per second this machine keeps up with: a measured rate per core.
double defaultH265PixelRate();

} // namespace hb
