#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// A JPEG file (libturbojpeg) of a BGRA or NV12 picture; quality 1 to 100.
std::optional<std::vector<uint8_t>> encodeJpeg(const Picture& picture, int quality);

// A PNG file (libpng) of straight RGBA rows, without extra chunks.
std::optional<std::vector<uint8_t>> encodePng(const uint8_t* rgba, int width, int height);

} // namespace hb
