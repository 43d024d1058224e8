// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/encoder.h"

#include "stream/probe_clock.h"
#include "stream/video_payload.h"

namespace hb {

std::unique_ptr<Encoder> Encoder::make(Services services, int width, int height, int fps, int64_t bitrate,
                                       bool hevc, int references, H264Profile profile) {
    SessionSettings settings{fps, bitrate, references > 0 ? references : 0, profile};
    auto& compression = services.compression;
    if (hevc) {
        // H.265 only with low delay: otherwise H.264, and the streamer tells the user.
        if (auto session = compression.makeSession(Codec::h265, width, height, settings, true))
            return std::unique_ptr<Encoder>(new Encoder(services, std::move(session), true));
    }
    auto session = compression.makeSession(Codec::h264, width, height, settings, true);
    if (!session) session = compression.makeSession(Codec::h264, width, height, settings, false);
    if (!session) return nullptr;
    return std::unique_ptr<Encoder>(new Encoder(services, std::move(session), false));
}

int Encoder::encode(const PicturePtr& picture, double pts) {
    if (!session_ || !picture) return invalidSessionStatus;
    if (pts <= lastPTS_) pts = lastPTS_ + 1.0 / 100000;
    lastPTS_ = pts;
    bool key = forceKey;
    forceKey = false;
    return session_->encode(*picture, pts, key,
                            [this](int status, const CompressedSample* sample) { output(status, sample); });
}

void Encoder::setBitrate(int64_t bitsPerSecond) {
    if (session_) session_->setBitrate(bitsPerSecond);
}

void Encoder::invalidate() { session_.reset(); }

void Encoder::output(int status, const CompressedSample* sample) {
    if (status != 0) {
        services_.complaints.complain("The video encoder could not encode a picture (code " + std::to_string(status) +
                                      ").");
        return;
    }
    if (!sample || sample->data.empty()) return;
    double delayMs = (services_.clock.now() - sample->pts) * 1000.0;
    auto payload = videoPayload(*sample, delayMs);
    if (!payload) {
        services_.complaints.complain("The video encoder made a picture in a form this app does not understand.");
        return;
    }
    services_.out.emit(frame::video, std::move(*payload));
    services_.probe.encoded(sample->pts);
}

} // namespace hb
