// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture_scaler.h"

#include <libyuv/scale.h>

namespace hb {

const Picture& PictureScaler::scale(const Picture& picture, int width, int height) {
    if (!out_ || out_->width != width || out_->height != height) out_ = Picture::make(PixelFormat::nv12, width, height);
    // Box filtering averages every source pixel: fine detail (noise, small text)
    // becomes smooth instead of aliased, which also costs the encoder far less.
    libyuv::NV12Scale(picture.plane(0), picture.stride[0], picture.plane(1), picture.stride[1], picture.width,
                      picture.height, out_->plane(0), out_->stride[0], out_->plane(1), out_->stride[1], width, height,
                      libyuv::kFilterBox);
    out_->serial = picture.serial;
    return *out_;
}

} // namespace hb
