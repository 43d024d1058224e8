#pragma once

#include "platform/video_compression.h"

#include <memory>
#include <string>

namespace hb {

// One x264 encoder taking NV12 pictures. None when x264 refuses the settings.
// `high`: High profile (CABAC and the 8x8 transform) on top of the preset; false keeps
// the preset's own tools (Constrained Baseline for ultrafast), for comparison.
std::unique_ptr<CompressionSession> makeX264Session(int width, int height, const SessionSettings& settings,
                                                    bool lowLatency, const std::string& preset, int threads,
                                                    bool high = true);

} // namespace hb
