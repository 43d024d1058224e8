// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/jpeg_encoder.h"

#include <turbojpeg.h>

namespace hb {

std::optional<std::vector<uint8_t>> encodeJpeg(const Picture& picture, int quality) {
    if (picture.width < 1 || picture.height < 1) return std::nullopt;
    tjhandle handle = tjInitCompress();
    if (!handle) return std::nullopt;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int rc;
    if (picture.format == PixelFormat::bgra) {
        rc = tjCompress2(handle, picture.plane(0), picture.width, picture.stride[0], picture.height, TJPF_BGRA, &out,
                         &size, TJSAMP_420, quality, TJFLAG_FASTDCT);
    } else {
        // NV12 has no direct entry: split the chroma into planes for the YUV path.
        int cw = (picture.width + 1) / 2, ch = (picture.height + 1) / 2;
        std::vector<uint8_t> u(size_t(cw) * ch), v(size_t(cw) * ch);
        for (int y = 0; y < ch; ++y) {
            const uint8_t* row = picture.plane(1) + size_t(y) * picture.stride[1];
            for (int x = 0; x < cw; ++x) {
                u[size_t(y) * cw + x] = row[2 * x];
                v[size_t(y) * cw + x] = row[2 * x + 1];
            }
        }
        const unsigned char* planes[3] = {picture.plane(0), u.data(), v.data()};
        int strides[3] = {picture.stride[0], cw, cw};
        rc = tjCompressFromYUVPlanes(handle, planes, picture.width, strides, picture.height, TJSAMP_420, &out, &size,
                                     quality, TJFLAG_FASTDCT);
    }
    std::optional<std::vector<uint8_t>> result;
    if (rc == 0 && out) result.emplace(out, out + size);
    if (out) tjFree(out);
    tjDestroy(handle);
    return result;
}

} // namespace hb
