// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"

#include <memory>
#include <string>

namespace hb {

// One x264 encoder taking NV12 pictures, in the profile `settings` asks for: High adds
// CABAC and the 8x8 transform to the preset, Main only CABAC, Constrained Baseline keeps
// the ultrafast preset's own tools. None when x264 refuses the settings.
std::unique_ptr<CompressionSession> makeX264Session(int width, int height, const SessionSettings& settings,
                                                    bool lowLatency, const std::string& preset, int threads);

} // namespace hb
