// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/emitter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

// Encodes the `A` payload's samples (signed 16-bit little-endian stereo at 48 kHz)
// as Opus packets of a fixed duration, for devices that take the sound over WebRTC.
// Samples are gathered until a packet's worth is there; each full packet comes out
// of push(). Not thread-safe: one caller at a time (the "audio" queue).
class OpusPackets {
public:
    // frameMs: 10 or 20. bitrate in bits per second.
    explicit OpusPackets(int frameMs = 10, int bitrate = 128000);
    ~OpusPackets();
    OpusPackets(const OpusPackets&) = delete;
    OpusPackets& operator=(const OpusPackets&) = delete;

    // pcm: interleaved stereo pairs, 4 bytes each. Gives the packets completed by it.
    std::vector<Bytes> push(const Bytes& pcm);
    // Forgets gathered samples (after a pause, so old sound is not glued to new).
    void reset();

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int frameSamples_;
    std::vector<int16_t> pending_;
};

} // namespace hb
