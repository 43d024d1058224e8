// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_compression.h"

namespace hb {

namespace {

class SimSession final : public CompressionSession {
public:
    SimSession(SimCompression& owner, int index, Codec codec)
        : owner_(owner), index_(index), format_(std::make_shared<FormatDescription>()) {
        format_->codec = codec;
        format_->parameterSets = SimCompression::parameterSets(codec);
    }

    int encode(const Picture& picture, double pts, bool forceKey, const Output& output) override {
        if (owner_.refuse != 0) {
            if (owner_.refuse > 0) --owner_.refuse;
            return owner_.refusalStatus;
        }
        owner_.encoded.push_back({index_, pts, forceKey, picture.width, picture.height});
        if (owner_.failStatus != 0) {
            output(owner_.failStatus, nullptr);
            return 0;
        }
        bool key = forceKey || count_ == 0;
        ++count_;
        CompressedSample sample;
        sample.notSync = !key;
        sample.pts = pts;
        sample.format = format_;
        uint8_t header = format_->codec == Codec::h264 ? (key ? 0x65 : 0x41) : (key ? 0x26 : 0x02);
        std::vector<uint8_t> unit = {header, uint8_t(index_), uint8_t(count_), uint8_t(picture.width & 0xff)};
        uint32_t length = uint32_t(unit.size()) + (owner_.malformed ? 3 : 0);
        sample.data = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
        sample.data.insert(sample.data.end(), unit.begin(), unit.end());
        output(0, &sample);
        return 0;
    }

    void setBitrate(int64_t bps) override { owner_.bitrates.push_back(bps); }

private:
    SimCompression& owner_;
    int index_;
    int count_ = 0;
    std::shared_ptr<FormatDescription> format_;
};

} // namespace

const std::vector<std::vector<uint8_t>>& SimCompression::parameterSets(Codec codec) {
    static const std::vector<std::vector<uint8_t>> avc = {{0x67, 0x64, 0x00, 0x28}, {0x68, 0xee, 0x3c, 0x80}};
    static const std::vector<std::vector<uint8_t>> hevc = {{0x40, 0x01, 0x0c}, {0x42, 0x01, 0x01}, {0x44, 0x01, 0xc1}};
    return codec == Codec::h264 ? avc : hevc;
}

std::unique_ptr<CompressionSession> SimCompression::makeSession(Codec codec, int width, int height,
                                                                const SessionSettings& settings, bool lowLatency) {
    ++attempts;
    if (!offerAny || (codec == Codec::h265 && !offerHEVC) || (lowLatency && !offerLowLatency)) return nullptr;
    made.push_back({codec, width, height, settings, lowLatency});
    return std::make_unique<SimSession>(*this, int(made.size()) - 1, codec);
}

} // namespace hb
