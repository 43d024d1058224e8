#include "platform/linux/image_files.h"

#include <png.h>
#include <turbojpeg.h>

#include <csetjmp>
#include <memory>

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

namespace {
void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flushPng(png_structp) {}
} // namespace

std::optional<std::vector<uint8_t>> encodePng(const uint8_t* rgba, int width, int height) {
    if (!rgba || width < 1 || height < 1) return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgba + size_t(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace hb
