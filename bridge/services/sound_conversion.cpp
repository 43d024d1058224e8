// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/sound_conversion.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace hb {

namespace {

// Written without branches so the loop vectorises: clamp to [-1, 1], scale, truncate
// towards zero (so -1 gives -32767, never -32768).
inline int16_t toPCM(float v) {
    // NaN would make the cast undefined; a broken sample is heard as silence.
    v = v == v ? v : 0.0f;
    v = v < -1.0f ? -1.0f : v;
    v = v > 1.0f ? 1.0f : v;
    return int16_t(v * 32767.0f);
}

inline float readFloat(const uint8_t* base, size_t index) {
    float v;
    std::memcpy(&v, base + index * 4, 4);
    return v;
}

inline void put(uint8_t* out, int16_t l, int16_t r) {
    static_assert(std::endian::native == std::endian::little, "the payload is little-endian");
    int16_t pair[2] = {l, r};
    std::memcpy(out, pair, 4);
}

} // namespace

std::optional<float> convertSound(const SoundBuffer& buffer, Bytes& out) {
    out.clear();
    if (buffer.kind != SoundBuffer::Kind::audio || !buffer.valid) return std::nullopt;
    if (buffer.format != SoundBuffer::Format::float32 || buffer.planes.empty()) return std::nullopt;
    // A format without channels has no sample layout to read.
    if (buffer.channels < 1) return std::nullopt;
    size_t n = buffer.frames;
    if (n == 0) return std::nullopt;

    bool interleaved = buffer.planes.size() == 1;
    size_t stride = interleaved ? size_t(buffer.channels) : 1;
    const auto& first = buffer.planes[0];
    if (first.size() / 4 / stride < n) return std::nullopt;

    const uint8_t* left = first.data();
    const uint8_t* right = left;
    size_t rightOffset = 0;
    if (interleaved) {
        if (buffer.channels >= 2) rightOffset = 1;
    } else if (buffer.planes[1].size() / 4 >= n) {
        // A second plane too short for n frames counts as no data rather than being overread.
        right = buffer.planes[1].data();
    }

    out.resize(n * 4);
    uint8_t* dst = out.data();
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
        float l = readFloat(left, i * stride);
        float r = readFloat(right, i * stride + rightOffset);
        float a = std::fabs(l) > std::fabs(r) ? std::fabs(l) : std::fabs(r);
        peak = a > peak ? a : peak; // a NaN never wins
        put(dst + i * 4, toPCM(l), toPCM(r));
    }
    return peak;
}

} // namespace hb
