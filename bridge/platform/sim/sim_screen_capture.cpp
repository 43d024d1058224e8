// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_screen_capture.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hb {

// Only a configured error blocks the output. The receiver argument is not used; samples go to the
// receiver given at construction, on this queue.
bool SimCaptureStream::addOutput(CaptureReceiver&, Queue& queue, std::string& error) {
    if (owner_.addOutputError) {
        error = *owner_.addOutputError;
        return false;
    }
    queue_ = &queue;
    return true;
}

// An empty error string means success. A startError leaves the stream not running and is passed on
// to `done`.
void SimCaptureStream::startCapture(std::function<void(const std::string&)> done) {
    std::string error = owner_.startError.value_or("");
    running_ = error.empty();
    if (running_ && owner_.autoDeliver) {
        // The timer captures only a weak pointer, so ticks never keep a destroyed stream alive.
        // The destructor also cancels the timer.
        std::weak_ptr<SimCaptureStream> weak = weak_from_this();
        timer_ = owner_.runtime().background.every(config_.minFrameInterval, [weak] {
            if (auto self = weak.lock()) self->tick();
        });
    }
    // With startHangs, the completion is held until completeStart(). The held call ignores its
    // argument and reports the error captured here. Otherwise `done` runs later on the background
    // queue, never inside this call.
    if (owner_.startHangs) held_ = [done, error](const std::string&) { done(error); };
    else owner_.runtime().background.async([done, error] { done(error); });
}

void SimCaptureStream::completeStart() {
    // std::exchange empties held_, so a second completeStart does nothing. The completion still
    // runs asynchronously on the background queue.
    if (auto done = std::exchange(held_, nullptr)) owner_.runtime().background.async([done] { done(""); });
}

// Stopping ends the timed ticks only. Samples already posted still reach the receiver, and
// deliver() works while stopped.
void SimCaptureStream::stopCapture() {
    running_ = false;
    timer_.cancel();
}

void SimCaptureStream::tick() {
    if (!running_ || owner_.stalled) return;
    // A receiver that falls behind loses pictures instead of piling them up.
    if (inFlight_.load() >= std::max(1, config_.queueDepth)) return;
    // With `changing` off, the tick sends a sample with no picture and the idle status, as for an
    // unchanged screen.
    if (owner_.changing) deliver(FrameStatus::complete);
    else deliverEmpty(FrameStatus::idle);
}

// Deliveries made before addOutput are dropped. A width or height of 0 falls back to the
// configured size. Each delivery takes the next picture number, so the pattern shifts every time.
void SimCaptureStream::deliver(FrameStatus status, int width, int height) {
    if (!queue_) return;
    CaptureSample sample;
    sample.image = owner_.paint(display_, config_.format, width ? width : config_.width,
                                height ? height : config_.height, owner_.nextNumber());
    sample.pts = owner_.runtime().clock.now();
    sample.status = status;
    ++delivered_;
    post(std::move(sample));
}

// Empty deliveries carry only a timestamp and a status, and they are not counted in delivered().
void SimCaptureStream::deliverEmpty(FrameStatus status) {
    if (!queue_) return;
    CaptureSample sample;
    sample.pts = owner_.runtime().clock.now();
    sample.status = status;
    post(std::move(sample));
}

// The task holds a strong reference, so the stream outlives its queued samples. inFlight_ counts
// samples posted but not yet handed over, and it drops before didOutput runs.
void SimCaptureStream::post(CaptureSample sample) {
    auto self = shared_from_this();
    ++inFlight_;
    queue_->async([self, sample = std::move(sample)] {
        --self->inFlight_;
        self->receiver_.didOutput(*self, sample);
    });
}

// didStop is called synchronously on the caller's thread, unlike samples, which go through the
// queue.
void SimCaptureStream::stopWithError(const std::string& error) {
    running_ = false;
    timer_.cancel();
    receiver_.didStop(*this, error);
}

// A listError gives no list, with the error. emptyList gives an empty list with no error.
// Otherwise each active display is listed with its bounds in points. The answer always arrives on
// the background queue.
void SimScreenCapture::shareableDisplays(DisplaysAnswer answer) {
    ++listRequests;
    std::optional<std::vector<ShareableDisplay>> list;
    std::string error;
    if (listError) {
        error = *listError;
    } else {
        list.emplace();
        if (!emptyList)
            for (DisplayID id : displays_.activeDisplays()) {
                Rect r = displays_.bounds(id);
                list->push_back({id, r.width, r.height});
            }
    }
    runtime_.background.async([answer, list, error] { answer(list, error); });
}

// `streams` keeps only weak references; the caller owns the stream.
std::shared_ptr<CaptureStream> SimScreenCapture::makeStream(DisplayID display, const CaptureConfig& config,
                                                            CaptureReceiver& receiver) {
    auto stream = std::make_shared<SimCaptureStream>(*this, display, config, receiver);
    streams.push_back(stream);
    return stream;
}

// The newest stream made that is still alive is returned; expired ones are skipped.
std::shared_ptr<SimCaptureStream> SimScreenCapture::latest() const {
    for (auto it = streams.rbegin(); it != streams.rend(); ++it)
        if (auto s = it->lock()) return s;
    return nullptr;
}

void SimScreenCapture::screenshot(DisplayID display, const CaptureConfig& config,
                                  std::function<void(PicturePtr)> answer) {
    ++screenshots;
    PicturePtr picture;
    // A failing screenshot answers with a null picture and uses no picture number, but it is still
    // counted and still answered asynchronously.
    if (!screenshotFails) picture = paint(display, config.format, config.width, config.height, nextNumber());
    runtime_.background.async([answer, picture] { answer(picture); });
}

PicturePtr SimScreenCapture::paint(DisplayID display, PixelFormat format, int width, int height, int n) {
    // Pictures are at least 2 x 2.
    auto p = Picture::make(format, std::max(width, 2), std::max(height, 2));
    // The probe square, in picture pixels, when it lies on this display.
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    uint8_t square = 16;
    Rect bounds = displays_.bounds(display);
    // The square is drawn only when there is a probes object, its window is shown, and the display
    // bounds are non-empty, which also avoids dividing by zero below.
    if (probes_ && probes_->state().shown && !bounds.isEmpty()) {
        Rect f = probes_->state().frame;
        // These factors turn points into picture pixels. For example, a 1920-point display in a
        // 3840-pixel picture gives kx 2, so a square at x 100 to 150 covers pixels 200 to 300.
        // Clamping removes the parts that lie off this display.
        double kx = p->width / bounds.width, ky = p->height / bounds.height;
        sx0 = std::clamp(int((f.minX() - bounds.minX()) * kx), 0, p->width);
        sx1 = std::clamp(int((f.maxX() - bounds.minX()) * kx), 0, p->width);
        sy0 = std::clamp(int((f.minY() - bounds.minY()) * ky), 0, p->height);
        sy1 = std::clamp(int((f.maxY() - bounds.minY()) * ky), 0, p->height);
        square = probes_->state().white ? 235 : 16;
    }
    // The pattern shifts by 3 in 8-pixel blocks for each picture number and keeps luma between 16
    // and 235. For example, pixel (0,0) of picture 1 is 19.
    auto luma = [&](int x, int y) -> uint8_t {
        if (x >= sx0 && x < sx1 && y >= sy0 && y < sy1) return square;
        return uint8_t(16 + (x / 8 + y / 8 + n * 3) % 220);
    };
    if (format == PixelFormat::nv12) {
        for (int y = 0; y < p->height; ++y) {
            uint8_t* row = p->plane(0) + size_t(y) * p->stride[0];
            for (int x = 0; x < p->width; ++x) row[x] = luma(x, y);
        }
        // Chroma of 128 is neutral, so the picture has no colour.
        std::memset(p->plane(1), 128, size_t(p->stride[1]) * p->planeHeight(1));
    } else {
        // Other formats get four bytes per pixel: three equal channels, then 255.
        for (int y = 0; y < p->height; ++y) {
            uint8_t* row = p->plane(0) + size_t(y) * p->stride[0];
            for (int x = 0; x < p->width; ++x) {
                uint8_t v = luma(x, y);
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
                row[4 * x + 3] = 255;
            }
        }
    }
    return p;
}

} // namespace hb
