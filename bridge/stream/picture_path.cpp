// SPDX-License-Identifier: GPL-3.0-or-later
// The picture path of the Streamer: every captured picture and every still.
#include "stream/streamer.h"

#include "media/jpeg_encoder.h"

#include <algorithm>
#include <cstdio>

namespace hb {

void Streamer::didOutput(CaptureStream& stream, const CaptureSample& sample) {
    if (!sample.screen || !sample.valid || !sample.image) return;
    if (!live_ || live_.get() != &stream) return;
    // Idle, blank, suspended and stopped notices carry no new picture.
    if (sample.status && *sample.status != FrameStatus::complete && *sample.status != FrameStatus::started) return;
    if (s_.debug && !lastBuffer_) std::fputs("first picture from the capture itself\n", stderr);
    if (!encoder_) {
        // The probe square is timed on this path too: capture, then the picture sent.
        s_.probe.captured(*sample.image, sample.pts, pixelsPerPoint_);
        sendJpeg(*sample.image);
        s_.probe.encoded(sample.pts);
        return;
    }
    if (!fits(*sample.image)) return;
    lastBuffer_ = sample.image;
    s_.probe.captured(*sample.image, sample.pts, pixelsPerPoint_);
    double taken = timings_ ? runtime_.clock.now() : 0;
    encode(sample.image, sample.pts);
    if (timings_) {
        double done = runtime_.clock.now();
        timings_->add(PictureTimings::grab, sample.grabSeconds);
        timings_->add(PictureTimings::convert, sample.convertSeconds);
        timings_->add(PictureTimings::wait, taken - (sample.pts + sample.grabSeconds + sample.convertSeconds));
        timings_->add(PictureTimings::encode, done - taken);
        timings_->add(PictureTimings::delay, done - sample.pts);
        timings_->add(PictureTimings::ahead, sample.aheadSeconds);
        if (encoder_) timings_->levers(encoder_->levers());
        timings_->picture();
    }
    int nudge = s_.state.tuneNudge; // a plain int the main thread writes; a stale read only shifts one series
    scheduleRefine(nudge + 5, nudge);
}

void Streamer::sendJpeg(const Picture& picture) {
    if (auto jpeg = encodeJpeg(picture, quality)) s_.out.emit(frame::jpeg, std::move(*jpeg));
}

bool Streamer::fits(const Picture& picture) {
    if (!encoder_ || !encoderArgs_) return true;
    if (picture.width == encoderArgs_->width && picture.height == encoderArgs_->height) return true;
    complaints_.complain("The screen capture delivered a picture of " + std::to_string(picture.width) + "\xC3\x97" +
                         std::to_string(picture.height) + " where " + std::to_string(encoderArgs_->width) +
                         "\xC3\x97" + std::to_string(encoderArgs_->height) + " was asked for; left out.");
    return false;
}

void Streamer::encode(const PicturePtr& picture, double pts) {
    if (!encoder_) return;
    int status = encoder_->encode(picture, pts);
    if (status == 0) {
        refusals_ = 0;
        return;
    }
    ++refusals_;
    double now = runtime_.clock.now();
    if (refusals_ >= 4) {
        if (refusals_ == 4)
            note("The video encoder does not take pictures any more (code " + std::to_string(status) +
                 "), and a new one did not help. Still trying.");
        if (now - rebuiltAt_ <= 2.0) return;
    }
    rebuiltAt_ = now;
    if (!encoderArgs_) return;
    auto fresh = makeEncoder(encoderArgs_->width, encoderArgs_->height, encoderArgs_->fps, encoderArgs_->bitrate,
                             encoder_->hevc());
    if (!fresh) return;
    encoder_->invalidate();
    encoder_ = std::move(fresh);
    if (encoder_->encode(picture, pts) == 0) refusals_ = 0;
}

void Streamer::scheduleRefine(int count, int quick) {
    refine_.cancel();
    if (count < 1) return;
    double fps = encoderArgs_ ? std::max(1, encoderArgs_->fps) : 60;
    double delay = quick > 0 ? 1.5 / fps : 0.08;
    refine_ = queue_->after(delay, [this, count, quick] {
        if (!encoder_ || !lastBuffer_) return;
        encode(lastBuffer_, runtime_.clock.now());
        // A picture passed over to keep to the rate is offered again until it is sent.
        bool owed = encoder_ && encoder_->owesPicture();
        scheduleRefine(count > 1 || !owed ? count - 1 : 1, quick - 1);
    });
}

void Streamer::firstStill(const std::shared_ptr<CaptureStream>& stream) {
    if (stream_ != stream || !still_) return;
    takeStill(stream);
}

void Streamer::takeStill(const std::shared_ptr<CaptureStream>& stream) {
    std::weak_ptr<CaptureStream> weak = stream;
    s_.capture.screenshot(still_->display, still_->config, [this, weak](PicturePtr picture) {
        if (!picture) return;
        runtime_.main.async([this, weak, picture] {
            auto s = weak.lock();
            if (s && stream_ == s) stillArrived(s, picture);
        });
    });
}

void Streamer::stillArrived(const std::shared_ptr<CaptureStream>& stream, PicturePtr picture) {
    queue_->async([this, stream, picture] {
        if (lastBuffer_ || live_ != stream || !fits(*picture)) return;
        if (s_.debug) std::fputs("first picture taken as a still (the capture sent none)\n", stderr);
        lastBuffer_ = picture;
        if (encoder_) {
            encoder_->forceKey = true;
            encode(picture, runtime_.clock.now());
            scheduleRefine(5, 0);
        } else {
            sendJpeg(*picture);
        }
    });
}

} // namespace hb
