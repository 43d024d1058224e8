// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound_capture.h"
#include "runtime/emitter.h"

#include <optional>

namespace hb {

// Converts one float buffer to the `A` payload: signed 16-bit little-endian,
// left and right interleaved, 4 bytes per sample frame, written straight into `out`
// (replacing its contents). Returns the peak magnitude of the samples, or nothing
// when the buffer is not convertible (screen buffer, invalid, not 32-bit float,
// empty, or shorter than its frame count says); `out` is then left empty.
std::optional<float> convertSound(const SoundBuffer& buffer, Bytes& out);

} // namespace hb
