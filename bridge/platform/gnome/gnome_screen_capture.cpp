// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_screen_capture.h"

#include "platform/gnome/gnome_cast_session.h"
#include "platform/gnome/gnome_pipewire_stream.h"
#include "platform/linux/screen_image.h"


#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hb {

namespace {

// A frame of the cast at the configured size (the frame's own where none is set).
PicturePtr toPicture(const StreamFrame& frame, CaptureConfig config, std::vector<uint8_t>& scratch) {
    // A zero or negative configured width or height means the frame's own; for example a 0×720
    // config on a 1920×1080 frame becomes 1920×720. The config is taken by value, so the caller's
    // copy keeps its zeros.
    if (config.width <= 0) config.width = frame.width;
    if (config.height <= 0) config.height = frame.height;
    return pictureFromScreenImage(frame.pixels, frame.stride, frame.width, frame.height, config, scratch, frame.opaque);
}

// One display's capture. startCapture opens a cast whose PipeWire frames arrive on PipeWire's
// thread; each frame becomes a sample, and the sample goes to the receiver on the queue given by
// addOutput. It must be owned by a shared_ptr, because the callbacks hold weak_from_this.
class GnomeCaptureStream final : public CaptureStream, public std::enable_shared_from_this<GnomeCaptureStream> {
public:
    GnomeCaptureStream(const Clock& clock, GnomeCastOpener opener, DisplayID display, CaptureConfig config,
                       CaptureReceiver& receiver)
        : clock_(clock), opener_(std::move(opener)), display_(display), config_(config), receiver_(receiver) {}

    ~GnomeCaptureStream() override { stopCapture(); }

    // Only the queue is kept. The receiver argument is ignored, and the one given at construction
    // is the one told. This must run before startCapture.
    bool addOutput(CaptureReceiver&, Queue& queue, std::string&) override {
        queue_ = &queue;
        return true;
    }

    void startCapture(std::function<void(const std::string&)> done) override {
        if (!queue_) {
            done("the capture has no receiver");
            return;
        }
        std::string error;
        auto cast = opener_(display_, config_.showsCursor, error);
        if (!cast) {
            done("the compositor refused the screen cast: " + error);
            return;
        }
        // The handlers hold a weak pointer. A frame or failure that races the stream's destruction
        // then does nothing instead of touching a freed object.
        std::weak_ptr<GnomeCaptureStream> weak = weak_from_this();
        GnomePipeWireStream::Handlers handlers;
        handlers.frame = [weak](const StreamFrame& frame, bool changed) {
            if (auto self = weak.lock()) self->onFrame(frame, changed);
        };
        handlers.failed = [weak](const std::string& why) {
            if (auto self = weak.lock()) self->onFailed(why);
        };
        // The stream connects to the cast's node and remote fd and asks for no size of its own.
        auto pw = GnomePipeWireStream::connect(cast->node(), {}, std::move(handlers), error, cast->remoteFd());
        if (!pw) {
            done(error);
            return;
        }
        {
            // stopped_ stays true until here, so frames that arrive during connect are dropped by
            // onFrame's stopped_ check.
            std::lock_guard lock(mutex_);
            stopped_ = false;
            cast_ = std::move(cast);
            pw_ = std::move(pw);
        }
        done("");
    }

    // The stream and cast are taken out under the lock but destroyed outside it. Destroying the
    // stream joins the PipeWire thread, and that thread may be waiting on mutex_ inside onFrame.
    // The stream goes before the cast it reads from.
    void stopCapture() override {
        std::unique_ptr<GnomePipeWireStream> pw;
        std::unique_ptr<GnomeCastSource> cast;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            pw = std::move(pw_);
            cast = std::move(cast_);
        }
        pw.reset(); // joins the PipeWire thread: no frame arrives after this
        cast.reset();
    }

private:
    // inFlight_ counts samples that are queued but not yet handed over. It rises here, on the
    // producing thread. It falls on the queue after didOutput, and then sendPending can use the
    // slot just freed.
    void deliver(CaptureSample sample) {
        std::weak_ptr<GnomeCaptureStream> weak = weak_from_this();
        ++inFlight_;
        queue_->async([weak, sample = std::move(sample)] {
            auto self = weak.lock();
            if (!self) return;
            self->receiver_.didOutput(*self, sample);
            --self->inFlight_;
            self->sendPending();
        });
    }

    // A picture held back while the queue was full goes once a slot frees.
    void sendPending() {
        // The held sample is taken and cleared under the lock, so it is sent at most once. Nothing
        // is sent after stopCapture or when nothing is held.
        CaptureSample sample;
        {
            std::lock_guard lock(mutex_);
            if (!pending_.image || stopped_) return;
            sample = std::move(pending_);
            pending_ = {};
        }
        deliver(std::move(sample));
    }

    void onFrame(const StreamFrame& frame, bool changed) {
        double now = clock_.now();
        // An unchanged frame sends at most one idle notice per run of unchanged frames, and only
        // when the queue has room.
        if (!changed) {
            // A queueDepth below 1 counts as 1.
            if (!idleSent_ && inFlight_.load() < std::max(1, config_.queueDepth)) {
                CaptureSample idle;
                idle.pts = now;
                idle.status = FrameStatus::idle;
                deliver(idle);
                idleSent_ = true;
            }
            return;
        }
        idleSent_ = false;
        CaptureSample sample;
        sample.image = toPicture(frame, config_, scratch_);
        sample.pts = now;
        sample.status = FrameStatus::complete;
        bool full = inFlight_.load() >= std::max(1, config_.queueDepth);
        // The 0.9 allows for timing jitter. With minFrameInterval at 1/30 s the threshold is 0.03
        // s, so a frame 0.031 s after the last goes out and one 0.029 s after is held.
        bool tooSoon = now - lastSent_ < config_.minFrameInterval * 0.9;
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            if (full || tooSoon) {
                // Kept for later: the screen may not change again for a while.
                pending_ = std::move(sample);
                // When the frame is only too soon, a timer sends it one interval later. When the
                // queue is full, the completion of an in-flight sample sends it through deliver's
                // sendPending.
                if (!full) queue_->after(config_.minFrameInterval, [weak = weak_from_this()] {
                    if (auto self = weak.lock()) self->sendPending();
                });
                return;
            }
            // A picture sent now supersedes any held one.
            pending_ = {};
        }
        // Only pictures sent from here update lastSent_. Held pictures sent later through
        // sendPending leave it as it was.
        lastSent_ = now;
        deliver(std::move(sample));
    }

    // The failure is reported once. Setting stopped_ makes any later failure, or one after
    // stopCapture, do nothing.
    void onFailed(const std::string& why) {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
        }
        receiver_.didStop(*this, why);
    }

    // Reused from frame to frame, so each scaled picture does not need a new buffer.
    std::vector<uint8_t> scratch_; // the scaled frame; the cast's thread only
    const Clock& clock_;
    GnomeCastOpener opener_;
    DisplayID display_;
    CaptureConfig config_;
    CaptureReceiver& receiver_;
    Queue* queue_ = nullptr;
    std::atomic<int> inFlight_{0};
    std::mutex mutex_; // guards stopped_, pending_, the sessions
    bool stopped_ = true;
    CaptureSample pending_;
    bool idleSent_ = false;   // PipeWire thread
    // Far in the past, so the first frame is never too soon.
    double lastSent_ = -1e9;  // PipeWire thread
    std::unique_ptr<GnomeCastSource> cast_;
    std::unique_ptr<GnomePipeWireStream> pw_;
};

} // namespace

void GnomeScreenCapture::shareableDisplays(DisplaysAnswer answer) {
    answerActiveDisplays(displays_, runtime_.background, std::move(answer));
}

std::shared_ptr<CaptureStream> GnomeScreenCapture::makeStream(DisplayID display, const CaptureConfig& config,
                                                              CaptureReceiver& receiver) {
    // Empty bounds mean the display is not known, so no stream is made.
    if (displays_.bounds(display).isEmpty()) return nullptr;
    return std::make_shared<GnomeCaptureStream>(runtime_.clock, opener_, display, config, receiver);
}

void GnomeScreenCapture::screenshot(DisplayID display, const CaptureConfig& config,
                                    std::function<void(PicturePtr)> answer) {
    if (displays_.bounds(display).isEmpty()) {
        // Even the failure is answered on the background queue, never inline from the caller's
        // thread.
        runtime_.background.async([answer] { answer(nullptr); });
        return;
    }
    // The whole screenshot runs on the background queue, because it can block for up to five
    // seconds.
    runtime_.background.async([opener = opener_, display, answer, config] {
        std::string error;
        auto cast = opener(display, config.showsCursor, error);
        if (!cast) {
            answer(nullptr);
            return;
        }
        struct Shot {
            std::mutex mutex;
            std::condition_variable taken;
            PicturePtr picture;
            bool failed = false;
        };
        // Shared between this task and the handlers, which run on PipeWire's thread.
        auto shot = std::make_shared<Shot>();
        GnomePipeWireStream::Handlers handlers;
        handlers.frame = [shot, config](const StreamFrame& frame, bool) {
            std::lock_guard lock(shot->mutex);
            // Only the first frame is kept; later frames until the reset are ignored.
            if (shot->picture) return;
            std::vector<uint8_t> scratch;
            shot->picture = toPicture(frame, config, scratch);
            shot->taken.notify_all();
        };
        handlers.failed = [shot](const std::string&) {
            std::lock_guard lock(shot->mutex);
            shot->failed = true;
            shot->taken.notify_all();
        };
        auto pw = GnomePipeWireStream::connect(cast->node(), {}, std::move(handlers), error, cast->remoteFd());
        PicturePtr picture;
        if (pw) {
            std::unique_lock lock(shot->mutex);
            // Waits up to 5 s for a picture or a failure; on a timeout the picture stays null. The
            // predicate also covers a notify that came before the wait began.
            shot->taken.wait_for(lock, std::chrono::seconds(5), [&] { return shot->picture || shot->failed; });
            picture = shot->picture;
        }
        // The stream is ended before answering. The answer is null if connect failed.
        pw.reset();
        answer(picture);
    });
}

} // namespace hb
