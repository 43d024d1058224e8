// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/video_payload.h"

#include <cmath>
#include <cstring>

namespace hb {

namespace {
constexpr uint8_t startCode[4] = {0, 0, 0, 1};
}

bool toStartCodes(uint8_t* data, size_t size) {
    size_t at = 0;
    while (size - at >= 4) {
        uint32_t n = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                     uint32_t(data[at + 3]);
        if (n == 0 || n > size - at - 4) return false;
        std::memcpy(data + at, startCode, 4);
        at += 4 + size_t(n);
    }
    return at == size;
}

uint8_t delayByte(double ms) {
    if (!std::isfinite(ms) || ms < 0) return 0;
    if (ms > 255) return 255;
    return uint8_t(ms);
}

std::optional<Bytes> videoPayload(const CompressedSample& sample, double delayMs) {
    bool key = !sample.notSync;
    bool hevc = sample.format && sample.format->codec == Codec::h265;
    Bytes payload;
    payload.reserve(sample.data.size() + 256);
    payload.push_back(uint8_t((key ? videoflag::key : 0) | (hevc ? videoflag::hevc : 0)));
    payload.push_back(delayByte(delayMs));
    if (key && sample.format) {
        for (const auto& set : sample.format->parameterSets) {
            payload.insert(payload.end(), startCode, startCode + 4);
            payload.insert(payload.end(), set.begin(), set.end());
        }
    }
    size_t at = payload.size();
    payload.insert(payload.end(), sample.data.begin(), sample.data.end());
    if (!toStartCodes(payload.data() + at, sample.data.size())) return std::nullopt;
    return payload;
}

} // namespace hb
