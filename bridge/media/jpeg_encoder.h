// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// A JPEG file (libturbojpeg) of a BGRA or NV12 picture; quality 1 to 100.
std::optional<std::vector<uint8_t>> encodeJpeg(const Picture& picture, int quality);

} // namespace hb
