// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/screen_image.h"

#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

namespace hb {

PicturePtr pictureFromScreenImage(const uint8_t* src, int stride, int width, int height, const CaptureConfig& config,
                                  std::vector<uint8_t>& scratch, bool padded) {
    int w = config.width, h = config.height;
    if (w != width || h != height) {
        scratch.resize(size_t(w) * 4 * h);
        libyuv::ARGBScale(src, stride, width, height, scratch.data(), w * 4, w, h, libyuv::kFilterBilinear);
        src = scratch.data();
        stride = w * 4;
    }
    auto picture = Picture::make(config.format, w, h);
    if (config.format == PixelFormat::nv12) {
        libyuv::ARGBToNV12(src, stride, picture->plane(0), picture->stride[0], picture->plane(1), picture->stride[1], w,
                           h);
    } else {
        libyuv::ARGBCopy(src, stride, picture->plane(0), picture->stride[0], w, h);
        if (padded) {
            // The fourth byte is padding: make it opaque.
            uint8_t* p = picture->plane(0);
            for (size_t i = 3; i < picture->data.size(); i += 4) p[i] = 255;
        }
    }
    return picture;
}

} // namespace hb
