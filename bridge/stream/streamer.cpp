// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/streamer.h"

#include "runtime/host_words.h"
#include "stream/capture_plan.h"

#include <cmath>

namespace hb {

namespace {

std::string flag(bool b) { return b ? "true" : "false"; }

StreamArgs remembered(StreamArgs args) {
    args.retry = false;
    return args;
}

} // namespace

Streamer::Streamer(Runtime& runtime, Services services)
    : runtime_(runtime), s_(services), complaints_(services.out, runtime.clock), queue_(runtime.makeQueue("frames")) {
    if (s_.debug) timings_ = std::make_unique<PictureTimings>(runtime.clock, stderr);
}

Streamer::~Streamer() {
    watchdog_.cancel();
    modeWait_.cancel();
    if (stream_) stream_->stopCapture();
    // Stop the frames queue before the members its jobs use go away.
    queue_.reset();
    refine_.cancel();
}

Encoder::Services Streamer::encoderServices() {
    return Encoder::Services{s_.compression, s_.out, runtime_.clock, complaints_, s_.probe};
}

std::unique_ptr<Encoder> Streamer::makeEncoder(int width, int height, int fps, int64_t bitrate, bool hevc) {
    return Encoder::make(encoderServices(), width, height, fps, bitrate, hevc, s_.state.tuneRefs, s_.state.h264Profile);
}

void Streamer::note(const std::string& text) { s_.out.emitJSON({{"t", "note"}, {"msg", text}}); }

void Streamer::fail(const std::string& code, const std::string& message) {
    if (lastFailure_ == code + message) return;
    lastFailure_ = code + message;
    s_.out.emitJSON({{"t", "error"}, {"code", code}, {"msg", message}});
}

void Streamer::start(const StreamArgs& args) {
    lastArgs_ = remembered(args);
    if (!args.retry) {
        tries_ = 0;
        lastFailure_.clear();
    }
    double now = runtime_.clock.now();
    double settled = modeChangedAt() + s_.settleTime;
    if (settled > now) {
        // A display that just changed mode needs a moment before it can be captured.
        modeWait_.cancel();
        modeWait_ = runtime_.main.after(settled - now, [this, args] {
            if (lastArgs_ == remembered(args)) start(args);
        });
        return;
    }

    std::string fingerprint = std::to_string(args.maxWidth) + "/" + std::to_string(args.fps) + "/" +
                              flag(args.h264) + "/" + flag(s_.state.wantHEVC) + "/" +
                              std::to_string(int(s_.state.h264Profile)) + "/" + flag(args.cursor) + "/" +
                              std::to_string(s_.displays.targetDisplay());
    if (stream_ || starting_) {
        if (fingerprint == config_) return;
        stop(false);
    }
    config_ = fingerprint;

    if (!s_.permissions.screenRecordingAllowed()) {
        s_.capture.requestPermission();
        fail("screen-permission", hostText(HostWord::screenPermission));
        return;
    }

    starting_ = true;
    Queue& main = runtime_.main;
    s_.capture.shareableDisplays([this, &main, fingerprint, args](std::optional<std::vector<ShareableDisplay>> list,
                                                                 std::string error) {
        main.async([this, fingerprint, args, list = std::move(list), error = std::move(error)]() mutable {
            continueStart(fingerprint, args, std::move(list), error);
        });
    });
}

void Streamer::continueStart(const std::string& fingerprint, const StreamArgs& args,
                             std::optional<std::vector<ShareableDisplay>> list, const std::string& error) {
    starting_ = false;
    if (config_ != fingerprint || stream_) return;
    if (!list || list->empty()) {
        fail("screen", "Screen capture failed: " + (error.empty() ? std::string("no display") : error));
        return;
    }

    DisplayID target = s_.displays.targetDisplay();
    ShareableDisplay display = list->front();
    for (const auto& d : *list)
        if (d.id == target) display = d;

    int pixelWidth = 0;
    int hz = 0;
    VirtualScreenView* virt = s_.displays.virtualScreen();
    if (virt && virt->id() != 0 && display.id == virt->id()) {
        pixelWidth = virt->pixelWidth();
        hz = virt->refresh();
    } else {
        Size pixels = s_.displays.services().pixelSize(display.id);
        if (pixels.width > 0) {
            pixelWidth = int(pixels.width);
            hz = int(std::lround(s_.displays.services().refreshRate(display.id)));
        } else {
            pixelWidth = int(display.width);
        }
    }

    bool video = args.h264;
    bool wantHEVC = s_.state.wantHEVC;
    CapturePlan plan = planCapture(args.maxWidth, args.fps, video, video && wantHEVC, pixelWidth, display.width,
                                   display.height);

    CaptureConfig config;
    config.width = plan.width;
    config.height = plan.height;
    config.minFrameInterval = 1.0 / plan.fps;
    config.showsCursor = !args.cursor;
    config.queueDepth = 3;
    config.format = video ? PixelFormat::nv12 : PixelFormat::bgra;
    config.bt709 = video;

    int fps = plan.fps;
    std::unique_ptr<Encoder> encoder;
    if (video) {
        encoder = makeEncoder(plan.width, plan.height, fps, plan.bitrate, wantHEVC);
        if (!encoder) {
            fail("screen", "Could not start the video encoder.");
            return;
        }
        if (wantHEVC && !encoder->hevc()) {
            note(hostText(HostWord::noLowDelayHevc) + std::to_string(plan.width) + "\xC3\x97" +
                 std::to_string(plan.height) + ": sending H.264.");
            if (plan.limit < fps) {
                fps = plan.limit;
                config.minFrameInterval = 1.0 / fps;
                encoder->invalidate();
                encoder = makeEncoder(plan.width, plan.height, fps, plan.bitrate, false);
                if (!encoder) {
                    fail("screen", "Could not start the video encoder.");
                    return;
                }
            }
        }
    }
    bool hevcInUse = encoder && encoder->hevc();

    auto stream = s_.capture.makeStream(display.id, config, *this);
    if (!stream) {
        fail("screen", "Screen capture failed: no display");
        return;
    }
    double ppp = display.width > 0 ? plan.width / display.width : 1.0;
    std::optional<EncoderArgs> encoderArgs;
    if (encoder) encoderArgs = EncoderArgs{plan.width, plan.height, fps, plan.bitrate};
    queue_->sync([&] {
        if (encoder_) encoder_->invalidate();
        encoder_ = std::move(encoder);
        lastBuffer_.reset();
        encoderArgs_ = encoderArgs;
        pixelsPerPoint_ = ppp;
        live_ = stream;
        refusals_ = 0;
    });
    still_ = Still{display.id, config};

    std::string addError;
    if (!stream->addOutput(*this, *queue_, addError)) {
        fail("screen", "Screen capture failed: " + addError);
        return;
    }
    stream_ = stream;
    captured_ = Captured{display.id, pixelWidth};
    startedAt_ = runtime_.clock.now();
    if (!watchdog_.pending()) watchdog_ = runtime_.main.every(1.5, [this] { check(); });

    Json screen = {{"t", "screen"},
                   {"w", plan.width},
                   {"h", plan.height},
                   {"codec", video ? (hevcInUse ? "h265" : "h264") : "jpeg"},
                   {"fps", fps},
                   {"hz", hz},
                   {"bps", video ? plan.bitrate : 0},
                   {"cur", args.cursor},
                   {"pw", display.width},
                   {"ph", display.height}};
    std::weak_ptr<CaptureStream> weak = stream;
    stream->startCapture([this, weak, screen](const std::string& error) {
        runtime_.main.async([this, weak, screen, error] {
            auto started = weak.lock();
            if (!error.empty()) {
                if (started && stream_ == started) stream_.reset();
                fail("screen", "Screen capture failed: " + error);
                return;
            }
            failures_ = 0;
            // A capture stopped before it came up is not announced: nothing will follow.
            if (!started || stream_ != started) return;
            s_.out.emitJSON(screen);
            s_.pointer.start();
            tries_ = 0;
            lastFailure_.clear();
            runtime_.main.after(0.4, [this, weak] {
                if (auto s = weak.lock()) firstStill(s);
            });
        });
    });
}

void Streamer::stop(bool forget) {
    if (forget) lastArgs_.reset();
    if (stream_) stream_->stopCapture();
    stream_.reset();
    s_.pointer.stop();
    starting_ = false;
    config_.clear();
    queue_->async([this] {
        refine_.cancel();
        if (encoder_) encoder_->invalidate();
        encoder_.reset();
        lastBuffer_.reset();
        live_.reset();
    });
}

void Streamer::didStop(CaptureStream& stream, const std::string& error) {
    CaptureStream* which = &stream;
    runtime_.main.async([this, which, error] { stoppedWithError(which, error); });
}

void Streamer::stoppedWithError(CaptureStream* which, const std::string& error) {
    if (!stream_ || stream_.get() != which) return;
    stream_.reset();
    config_.clear();
    s_.pointer.stop();
    if (!lastArgs_) return;
    if (++failures_ < 5) {
        StreamArgs args = *lastArgs_;
        runtime_.main.after(0.8, [this, args] {
            if (!stream_ && !starting_ && lastArgs_ == args) start(args);
        });
    } else {
        fail("screen", "Screen capture stopped: " + error);
    }
}

} // namespace hb
