// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/icon_png.h"

#include "media/png_encoder.h"

namespace hb {

std::optional<std::vector<uint8_t>> encodePNG(const IconImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return std::nullopt;
    return encodePng(image.rgba.data(), image.width, image.height);
}

} // namespace hb
