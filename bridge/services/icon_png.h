#pragma once

#include "platform/workspace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// PNG bytes of an RGBA picture, or nothing when it cannot be encoded.
std::optional<std::vector<uint8_t>> encodePNG(const IconImage& image);
// Standard alphabet, with padding, no line breaks.
std::string base64(const std::vector<uint8_t>& bytes);

} // namespace hb
