// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// Standard alphabet, with padding, no line breaks (icons and pointer images in JSON).
std::string base64(const std::vector<uint8_t>& bytes);

} // namespace hb
