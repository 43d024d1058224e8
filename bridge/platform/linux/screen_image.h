// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"
#include "platform/screen_capture.h"

#include <cstdint>
#include <vector>

namespace hb {

// Turns a screen image of 32-bit blue, green, red, padding pixels into a picture of the
// configured size and format: scaled bilinearly when the sizes differ, then NV12 for
// video or BGRA for JPEG, made opaque unless the fourth byte is a real alpha (`padded`
// false). A negative stride reads the rows bottom up. `scratch` keeps the scaled image
// between calls.
PicturePtr pictureFromScreenImage(const uint8_t* pixels, int stride, int width, int height,
                                  const CaptureConfig& config, std::vector<uint8_t>& scratch, bool padded = true);

} // namespace hb
