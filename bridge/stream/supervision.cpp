// SPDX-License-Identifier: GPL-3.0-or-later
// Supervision of the Streamer: the watchdog, key frames, bit rate and retuning.
#include "stream/streamer.h"

namespace hb {

void Streamer::restart() {
    if (!lastArgs_) return;
    StreamArgs args = *lastArgs_;
    stop(false);
    start(args);
}

void Streamer::check() {
    if (!lastArgs_) {
        watchdog_.cancel();
        watchdog_ = Timer();
        return;
    }
    double now = runtime_.clock.now();
    if (now - modeChangedAt() <= 1.5 || starting_) return;

    if (stream_) {
        DisplayID target = s_.displays.targetDisplay();
        int expected = 0;
        VirtualScreenView* virt = s_.displays.virtualScreen();
        if (virt && virt->id() != 0 && target == virt->id()) {
            expected = virt->pixelWidth();
        } else {
            Size pixels = s_.displays.services().pixelSize(target);
            expected = pixels.width > 0 ? int(pixels.width) : (captured_ ? captured_->pixelWidth : 0);
        }
        if (!captured_ || (target == captured_->display && expected == captured_->pixelWidth)) {
            double age = now - startedAt_;
            queue_->async([this, age] { pictureCheck(age); });
        } else {
            note("The screen capture was looking at the wrong display or size; restarted it.");
            restart();
        }
        return;
    }

    if (tries_ >= 4 && now - triedAt_ < 30) return;
    if (tries_ == 0) note("The screen capture was not running; started it again.");
    if (tries_ == 4) note("The screen capture still does not start; trying again every 30 seconds.");
    ++tries_;
    triedAt_ = now;
    StreamArgs args = *lastArgs_;
    args.retry = true;
    start(args);
}

void Streamer::pictureCheck(double age) {
    // Frames queue: a picture has arrived, all is well.
    if (lastBuffer_) return;
    runtime_.main.async([this, age] {
        if (age > 6) {
            note("The screen capture sent no picture; restarted it.");
            restart();
        } else if (age > 1.5 && stream_ && still_) {
            takeStill(stream_);
        }
    });
}

void Streamer::requestKeyframe() {
    queue_->async([this] {
        if (!encoder_) return;
        encoder_->forceKey = true;
        if (lastBuffer_) {
            encode(lastBuffer_, runtime_.clock.now());
            return;
        }
        runtime_.main.async([this] {
            if (stream_ && still_) takeStill(stream_);
        });
    });
}

void Streamer::setBitrate(int64_t bitsPerSecond) {
    queue_->async([this, bitsPerSecond] {
        if (encoder_) encoder_->setBitrate(bitsPerSecond);
    });
}

void Streamer::retune() {
    queue_->async([this] {
        if (!encoder_ || !encoderArgs_) return;
        auto fresh = makeEncoder(encoderArgs_->width, encoderArgs_->height, encoderArgs_->fps, encoderArgs_->bitrate,
                                 encoder_->hevc());
        if (!fresh) return;
        encoder_->invalidate();
        encoder_ = std::move(fresh);
        if (lastBuffer_) {
            encoder_->encode(lastBuffer_, runtime_.clock.now());
            scheduleRefine(5, 0);
        }
    });
}

} // namespace hb
