// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

// A rectangle of pixels of a picture.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

enum class PixelFormat {
    nv12, // two-plane 4:2:0, video range: luma plane, then interleaved Cb/Cr at half size
    bgra, // one plane of 32-bit blue, green, red, alpha
};

// One captured picture in memory. Shared read-only once made (the capture, the
// encoder and the refinement series may hold the same one).
struct Picture {
    PixelFormat format = PixelFormat::nv12;
    int width = 0;
    int height = 0;
    int planes = 0;
    int stride[2] = {0, 0};
    size_t offset[2] = {0, 0};
    std::vector<uint8_t> data;
    // Which parts differ from the picture the same capture made just before it (serial
    // - 1), so that an encoder can pass over the rest. Serial 0: the capture does not say.
    uint64_t serial = 0;
    std::vector<PixelRect> changes;

    const uint8_t* plane(int i) const { return data.data() + offset[i]; }
    uint8_t* plane(int i) { return data.data() + offset[i]; }
    int planeHeight(int i) const { return i == 0 ? height : (height + 1) / 2; }

    // Allocates an uninitialised picture with tightly packed planes.
    static std::shared_ptr<Picture> make(PixelFormat format, int width, int height);
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace hb
