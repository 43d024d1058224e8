// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture.h"

namespace hb {

std::shared_ptr<Picture> Picture::make(PixelFormat format, int width, int height) {
    auto p = std::make_shared<Picture>();
    p->format = format;
    p->width = width;
    p->height = height;
    if (format == PixelFormat::bgra) {
        p->planes = 1;
        p->stride[0] = width * 4;
        p->data.resize(size_t(width) * 4 * size_t(height));
    } else {
        p->planes = 2;
        p->stride[0] = width;
        p->stride[1] = (width + 1) / 2 * 2;
        p->offset[1] = size_t(width) * size_t(height);
        p->data.resize(p->offset[1] + size_t(p->stride[1]) * size_t((height + 1) / 2));
    }
    return p;
}

} // namespace hb
