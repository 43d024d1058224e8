// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workspace.h"
#include "runtime/base64.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// PNG bytes of an RGBA picture, or nothing when it cannot be encoded.
std::optional<std::vector<uint8_t>> encodePNG(const IconImage& image);

} // namespace hb
