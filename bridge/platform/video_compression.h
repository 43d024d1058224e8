// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hb {

enum class Codec { h264, h265 };

// What the stream tells the compression service about the video.
// H.264 profiles a stream may use: High by default; Main (CABAC, no 8x8 transform) and
// Constrained Baseline for receivers that take nothing more (WebRTC in some browsers).
enum class H264Profile { high, main, constrainedBaseline };

struct SessionSettings {
    int fps = 60;
    int64_t bitrate = 6000000;
    int references = 0; // 0: the encoder's default
    H264Profile profile = H264Profile::high;
};

// The format of a compressed stream: its codec and parameter sets (H.264: SPS, PPS;
// H.265: VPS, SPS, PPS), each without start code or length.
struct FormatDescription {
    Codec codec = Codec::h264;
    std::vector<std::vector<uint8_t>> parameterSets;
};

// One compressed picture: NAL units each preceded by a 4-byte big-endian length.
struct CompressedSample {
    bool notSync = false; // not a key frame
    std::vector<uint8_t> data;
    double pts = 0;
    std::shared_ptr<const FormatDescription> format;
};

// How a session keeps to its bit rate: the quantiser of the last picture, pictures
// passed over, and the size it codes at (smaller than asked when the content is too
// rich for the rate; the receiver scales it up).
struct RateLevers {
    int qp = 0; // 0: not known
    uint64_t taken = 0, skipped = 0; // pictures so far, and how many of them were passed over
    int width = 0, height = 0;
};

// One low-delay compression session: no reordering, no frame delay, key frames only
// when forced. Used on one queue at a time.
class CompressionSession {
public:
    virtual ~CompressionSession() = default;
    using Output = std::function<void(int status, const CompressedSample* sample)>;
    // 0 when the picture was taken; the output runs once per taken picture (possibly
    // before encode returns, on the calling thread), without a sample for a picture
    // that the rate control passed over. Otherwise a refusal code.
    virtual int encode(const Picture& picture, double pts, bool forceKey, const Output& output) = 0;
    virtual void setBitrate(int64_t bitsPerSecond) = 0;
    virtual RateLevers levers() const { return {}; }
    // The last picture taken was passed over and nothing has stood in for it yet.
    virtual bool owesPicture() const { return false; }
};

// The compression service.
class VideoCompression {
public:
    virtual ~VideoCompression() = default;
    // A session, or none. `lowLatency` asks for rate control without any delay; H.265
    // is only offered that way, and only at sizes and rates the machine keeps up with.
    virtual std::unique_ptr<CompressionSession> makeSession(Codec codec, int width, int height,
                                                            const SessionSettings& settings, bool lowLatency) = 0;
};

} // namespace hb
