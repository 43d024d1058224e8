// SPDX-License-Identifier: GPL-3.0-or-later
// What one inline icon of the "apps" list costs on the main thread: drawing a theme
// icon (SVG or a larger PNG scaled down), encoding it as PNG and as base64.
#include "platform/linux/icon_theme.h"
#include "services/icon_png.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Writes a small SVG and a 512 by 512 PNG to fixed paths in /tmp on construction, and removes both
// on destruction.
struct Files {
    std::string svg = "/tmp/hb-bench-icon.svg";
    std::string png = "/tmp/hb-bench-icon.png";
    Files() {
        std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
                              "<defs><linearGradient id='g'><stop offset='0' stop-color='#2a7'/>"
                              "<stop offset='1' stop-color='#16c'/></linearGradient></defs>"
                              "<rect x='4' y='4' width='40' height='40' rx='8' fill='url(#g)'/>"
                              "<circle cx='24' cy='24' r='10' fill='#fff' opacity='0.8'/></svg>";
        hb::IconImage big{512, 512, std::vector<uint8_t>(512 * 512 * 4)};
        // Fills the pixels with changing bytes, so the PNG encoder works on data that is not
        // uniform.
        for (size_t i = 0; i < big.rgba.size(); ++i) big.rgba[i] = uint8_t(i * 7 / 3);
        auto bytes = hb::encodePNG(big);
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), long(bytes->size()));
    }
    ~Files() {
        std::remove(svg.c_str());
        std::remove(png.c_str());
    }
};

// Created on first use and destroyed at program exit, so both files exist before the first
// benchmark runs.
const Files& files() {
    static Files f;
    return f;
}

// The benchmark argument is the icon size in pixels. Each iteration renders the file at that size,
// encodes the image as PNG and then as base64. DoNotOptimize keeps the result from being optimised
// away.
void inlineIcon(benchmark::State& state, const std::string& file) {
    int size = int(state.range(0));
    for (auto _ : state) {
        auto image = hb::IconTheme::render(file, size);
        auto png = hb::encodePNG(*image);
        benchmark::DoNotOptimize(hb::base64(*png));
    }
}

void BM_SvgIcon(benchmark::State& state) { inlineIcon(state, files().svg); }
void BM_PngIconScaled(benchmark::State& state) { inlineIcon(state, files().png); }

// Each icon source is measured at 96 and 256 pixels, and the results are reported in milliseconds.
BENCHMARK(BM_SvgIcon)->Arg(96)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngIconScaled)->Arg(96)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
