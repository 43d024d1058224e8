// SPDX-License-Identifier: GPL-3.0-or-later
// Per-picture cost of the picture path's heavy steps: colour conversion, H.264 and
// H.265 encoding at 1080p and 4K for the candidate presets, and JPEG at 1080p.
#include "media/jpeg_encoder.h"
#include "platform/linux/x264_session.h"
#include "platform/linux/x265_session.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/scale_argb.h>

#include <random>
#include <vector>

using namespace hb;

namespace {

// Desktop-like content: flat areas, gradients and a band of fine detail that moves.
std::vector<uint8_t> desktopBGRA(int w, int h, int n) {
    std::vector<uint8_t> p(size_t(w) * h * 4);
    std::mt19937 random(1234);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* d = &p[(size_t(y) * w + x) * 4];
            bool window = x > w / 8 && x < w / 2 && y > h / 6 && y < h * 3 / 4;
            bool text = window && ((y / 14) % 2 == 0) && ((x + n * 6) % 9 < 5) && (random() & 3);
            uint8_t v = text ? 20 : window ? 245 : uint8_t(60 + y * 80 / h);
            d[0] = uint8_t(window ? v : 200 - x * 100 / w);
            d[1] = v;
            d[2] = uint8_t(window ? v : 40 + x * 60 / w);
            d[3] = 255;
        }
    return p;
}

std::vector<PicturePtr> nv12Series(int w, int h, int count) {
    std::vector<PicturePtr> out;
    for (int n = 0; n < count; ++n) {
        auto bgra = desktopBGRA(w, h, n);
        auto p = Picture::make(PixelFormat::nv12, w, h);
        libyuv::ARGBToNV12(bgra.data(), w * 4, p->plane(0), p->stride[0], p->plane(1), p->stride[1], w, h);
        out.push_back(p);
    }
    return out;
}

void convert(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    auto bgra = desktopBGRA(w, h, 0);
    auto p = Picture::make(PixelFormat::nv12, w, h);
    for (auto _ : state)
        libyuv::ARGBToNV12(bgra.data(), w * 4, p->plane(0), p->stride[0], p->plane(1), p->stride[1], w, h);
}
BENCHMARK(convert)->Name("BGRA_to_NV12")->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

void scaleAndConvert(benchmark::State& state) {
    // A 4K display captured at 1080p.
    auto bgra = desktopBGRA(3840, 2160, 0);
    std::vector<uint8_t> scaled(size_t(1920) * 1080 * 4);
    auto p = Picture::make(PixelFormat::nv12, 1920, 1080);
    for (auto _ : state) {
        libyuv::ARGBScale(bgra.data(), 3840 * 4, 3840, 2160, scaled.data(), 1920 * 4, 1920, 1080,
                          libyuv::kFilterBilinear);
        libyuv::ARGBToNV12(scaled.data(), 1920 * 4, p->plane(0), p->stride[0], p->plane(1), p->stride[1], 1920, 1080);
    }
}
BENCHMARK(scaleAndConvert)->Name("BGRA_4K_scaled_to_1080p_NV12")->Unit(benchmark::kMillisecond);

const char* presets[] = {"ultrafast", "superfast", "veryfast", "faster"};

void encode(benchmark::State& state, bool hevc) {
    int w = int(state.range(0)), h = int(state.range(1));
    std::string preset = presets[state.range(2)];
    int threads = int(state.range(3));
    SessionSettings settings{60, 20000000, 0};
    auto session = hevc ? makeX265Session(w, h, settings, preset, threads)
                        : makeX264Session(w, h, settings, true, preset, threads);
    if (!session) {
        state.SkipWithError("no session");
        return;
    }
    auto series = nv12Series(w, h, 8);
    size_t bytes = 0;
    int64_t n = 0;
    auto output = [&](int, const CompressedSample* s) {
        if (s) bytes += s->data.size();
    };
    for (auto _ : state) {
        session->encode(*series[size_t(n) % series.size()], double(n) / 60, n == 0, output);
        ++n;
    }
    state.SetLabel(preset + " threads=" + (threads ? std::to_string(threads) : std::string("auto")));
    state.counters["fps"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
    state.counters["kB/pic"] = double(bytes) / 1000.0 / double(std::max<int64_t>(1, n));
}

void h264(benchmark::State& state) { encode(state, false); }
void h265(benchmark::State& state) { encode(state, true); }

void encoderArgs(benchmark::internal::Benchmark* b, int presetCount) {
    for (auto size : {std::pair{1920, 1080}, std::pair{3840, 2160}})
        for (int preset = 0; preset < presetCount; ++preset)
            for (int threads : {0, 2, 4}) b->Args({size.first, size.second, preset, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(h264)->Name("H264_encode")->Apply([](auto* b) { encoderArgs(b, 4); });
BENCHMARK(h265)->Name("H265_encode")->Apply([](auto* b) { encoderArgs(b, 2); });

void jpeg(benchmark::State& state) {
    auto bgra = desktopBGRA(1920, 1080, 0);
    auto p = Picture::make(PixelFormat::bgra, 1920, 1080);
    p->data = bgra;
    size_t bytes = 0;
    for (auto _ : state) {
        auto file = encodeJpeg(*p, 55);
        bytes = file ? file->size() : 0;
    }
    state.counters["kB"] = double(bytes) / 1000.0;
}
BENCHMARK(jpeg)->Name("JPEG_q55_1080p")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
