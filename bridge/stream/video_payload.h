// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"
#include "runtime/emitter.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace hb {

namespace videoflag {
constexpr uint8_t key = 1;
constexpr uint8_t hevc = 4;
} // namespace videoflag

// Rewrites 4-byte big-endian NAL lengths into 00 00 00 01 start codes, in place.
// False when a length is 0, a unit runs past the end, or bytes are left over.
bool toStartCodes(uint8_t* data, size_t size);

// The delay byte: whole milliseconds, 255 at most, 0 for negative or non-finite values.
uint8_t delayByte(double milliseconds);

// The `V` payload of one compressed picture: flags, delay, the parameter sets on key
// frames, then the picture as an Annex B byte stream. None when the data is malformed.
std::optional<Bytes> videoPayload(const CompressedSample& sample, double delayMs);

} // namespace hb
