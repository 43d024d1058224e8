// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// A PNG file (libpng) of straight RGBA rows, without extra chunks.
std::optional<std::vector<uint8_t>> encodePng(const uint8_t* rgba, int width, int height);

} // namespace hb
