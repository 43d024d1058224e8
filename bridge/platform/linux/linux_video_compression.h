// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"

#include <memory>
#include <string>

namespace hb {

// Encoder choices, picked by measurement (bench/encode_bench.cpp, 8 cores, busy machine):
// x264 ultrafast makes 146-210 pictures/s at 1920x1080 and 49-59/s at 3840x2160 with
// sliced threads; superfast 104/s and veryfast 71-83/s at 1080p leave too little margin
// for 60/s on a smaller machine, and only ultrafast keeps CPU per picture below ffmpeg's.
// x265 ultrafast makes 27-53/s at 1080p depending on the load, so H.265 is offered only
// for smaller pictures or lower rates (see defaultH265PixelRate).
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
