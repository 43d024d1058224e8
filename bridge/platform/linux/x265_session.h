// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"

#include <memory>
#include <string>

namespace hb {

// One x265 encoder; NV12 pictures are split into I420 on the way in. None when x265
// refuses the settings.
std::unique_ptr<CompressionSession> makeX265Session(int width, int height, const SessionSettings& settings,
                                                    const std::string& preset, int threads);

} // namespace hb
