// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/opus_packets.h"

#include <cstring>
#include <opus/opus.h>

namespace hb {

struct OpusPackets::Encoder {
    OpusEncoder* state = nullptr;
    ~Encoder() {
        if (state) opus_encoder_destroy(state);
    }
};

OpusPackets::OpusPackets(int frameMs, int bitrate) : frameSamples_(48 * (frameMs == 20 ? 20 : 10)) {
    int error = OPUS_OK;
    // Restricted low delay: the CELT layer alone, 2.5 ms of look-ahead instead of 6.5.
    OpusEncoder* state = opus_encoder_create(48000, 2, OPUS_APPLICATION_RESTRICTED_LOWDELAY, &error);
    if (error != OPUS_OK || !state) return;
    encoder_ = std::make_unique<Encoder>();
    encoder_->state = state;
    opus_encoder_ctl(state, OPUS_SET_BITRATE(bitrate));
    opus_encoder_ctl(state, OPUS_SET_COMPLEXITY(5));
    opus_encoder_ctl(state, OPUS_SET_SIGNAL(OPUS_SIGNAL_MUSIC));
    pending_.reserve(size_t(frameSamples_) * 4);
}

OpusPackets::~OpusPackets() = default;

void OpusPackets::reset() { pending_.clear(); }

std::vector<Bytes> OpusPackets::push(const Bytes& pcm) {
    std::vector<Bytes> packets;
    if (!encoder_) return packets;
    size_t values = pcm.size() / 2;
    size_t at = pending_.size();
    pending_.resize(at + values);
    std::memcpy(pending_.data() + at, pcm.data(), values * 2);
    size_t perPacket = size_t(frameSamples_) * 2;
    size_t used = 0;
    unsigned char out[1500];
    while (pending_.size() - used >= perPacket) {
        opus_int32 size = opus_encode(encoder_->state, pending_.data() + used, frameSamples_, out, sizeof out);
        used += perPacket;
        if (size > 0) packets.emplace_back(out, out + size);
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(used));
    return packets;
}

} // namespace hb
