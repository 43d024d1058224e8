// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/video_compression.h"
#include "runtime/clock.h"
#include "runtime/emitter.h"
#include "stream/complaints.h"

#include <memory>

namespace hb {

class ProbeClock;

// Status of a picture handed to an encoder whose session has ended.
constexpr int invalidSessionStatus = -12903;

// One low-delay H.264 or H.265 session that turns pictures into `V` frames.
// Used on the frames queue; the output step may run on the compression thread.
class Encoder {
public:
    struct Services {
        VideoCompression& compression;
        Emitter& out;
        const Clock& clock;
        Complaints& complaints;
        ProbeClock& probe;
    };

    // H.265 when asked and the service offers it with low delay, else H.264 (with low
    // delay if possible) in `profile`. None when no session can be made. `references` 0
    // keeps the encoder's default.
    static std::unique_ptr<Encoder> make(Services services, int width, int height, int fps, int64_t bitrate,
                                         bool hevc, int references, H264Profile profile = H264Profile::high);

    // 0 when the session took the picture, else its refusal code (invalidSessionStatus
    // after invalidate). Time stamps are made to increase strictly.
    int encode(const PicturePtr& picture, double pts);
    void setBitrate(int64_t bitsPerSecond);
    void invalidate();

    bool hevc() const { return hevc_; }
    RateLevers levers() const { return session_ ? session_->levers() : RateLevers{}; }
    // The last picture was passed over to keep to the rate: the same one again later
    // (a refinement) brings the screen up to date.
    bool owesPicture() const { return session_ && session_->owesPicture(); }
    bool forceKey = true; // the next picture becomes a key frame with parameter sets

private:
    Encoder(Services services, std::unique_ptr<CompressionSession> session, bool hevc)
        : services_(services), session_(std::move(session)), hevc_(hevc) {}
    void output(int status, const CompressedSample* sample);

    Services services_;
    std::unique_ptr<CompressionSession> session_;
    double lastPTS_ = 0;
    bool hevc_;
};

} // namespace hb
