// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of turning one delivered float buffer into an `A` payload.
#include "services/sound_conversion.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

hb::SoundBuffer sine(size_t frames, bool planar) {
    hb::SoundBuffer b;
    b.frames = frames;
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = float(0.8 * std::sin(i * 0.1));
        right[i] = float(1.2 * std::cos(i * 0.07)); // some samples clip
    }
    auto bytes = [](const std::vector<float>& v) {
        std::vector<uint8_t> out(v.size() * 4);
        std::memcpy(out.data(), v.data(), out.size());
        return out;
    };
    if (planar) {
        b.planes = {bytes(left), bytes(right)};
    } else {
        std::vector<float> both(frames * 2);
        for (size_t i = 0; i < frames; ++i) both[2 * i] = left[i], both[2 * i + 1] = right[i];
        b.planes = {bytes(both)};
    }
    return b;
}

void convert(benchmark::State& state, bool planar) {
    hb::SoundBuffer buffer = sine(size_t(state.range(0)), planar);
    for (auto _ : state) {
        hb::Bytes out;
        auto peak = hb::convertSound(buffer, out);
        benchmark::DoNotOptimize(peak);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 8);
}

void BM_ConvertInterleaved(benchmark::State& state) { convert(state, false); }
void BM_ConvertPlanar(benchmark::State& state) { convert(state, true); }

} // namespace

// 480 frames: 10 ms at 48000 Hz, what the sound server delivers; 1024: a common larger block.
BENCHMARK(BM_ConvertInterleaved)->Arg(480)->Arg(1024)->Arg(48000);
BENCHMARK(BM_ConvertPlanar)->Arg(480)->Arg(1024)->Arg(48000);

BENCHMARK_MAIN();
