// SPDX-License-Identifier: GPL-3.0-or-later
// Draws an SVG icon as a square PNG, for the hicolor theme's fixed sizes:
//   render_icon SOURCE.svg SIZE OUT.png
#include "media/png_encoder.h"
#include "platform/linux/icon_theme.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon SOURCE.svg SIZE OUT.png\n");
        return 64;
    }
    int size = std::atoi(argv[2]);
    auto image = size > 0 ? hb::IconTheme::render(argv[1], size) : std::nullopt;
    auto png = image ? hb::encodePng(image->rgba.data(), image->width, image->height) : std::nullopt;
    if (!png) {
        std::fprintf(stderr, "render_icon: cannot draw %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    if (!out.flush()) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
