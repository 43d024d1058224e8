// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_screen_capture.h"

#include "platform/x11/x11_screen_grabber.h"
#include "runtime/frame_pacer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <sys/eventfd.h>
#include <unistd.h>

namespace hb {

namespace {

class X11CaptureStream final : public CaptureStream, public std::enable_shared_from_this<X11CaptureStream> {
public:
    X11CaptureStream(const Clock& clock, std::string name, Rect area, CaptureConfig config, CaptureReceiver& receiver)
        : clock_(clock), name_(std::move(name)), area_(area), config_(config), receiver_(receiver),
          wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

    ~X11CaptureStream() override {
        stopCapture();
        if (wakeFd_ >= 0) close(wakeFd_);
    }

    bool addOutput(CaptureReceiver&, Queue& queue, std::string&) override {
        queue_ = &queue;
        return true;
    }

    void startCapture(std::function<void(const std::string&)> done) override {
        std::string error;
        auto grabber = X11ScreenGrabber::open(name_, area_, config_, error);
        if (!grabber || !queue_) {
            done(error.empty() ? "the capture has no receiver" : error);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            stopping_ = false;
        }
        uint64_t stale;
        while (wakeFd_ >= 0 && read(wakeFd_, &stale, sizeof stale) > 0) {
        }
        worker_ = std::thread([this, g = std::move(grabber)]() mutable { run(std::move(g)); });
        done("");
    }

    void stopCapture() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (wakeFd_ >= 0) {
            uint64_t one = 1;
            [[maybe_unused]] auto n = write(wakeFd_, &one, sizeof one);
        }
        if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    }

private:
    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    void deliver(CaptureSample sample) {
        std::weak_ptr<X11CaptureStream> weak = weak_from_this();
        ++inFlight_;
        queue_->async([weak, sample = std::move(sample)] {
            auto self = weak.lock();
            if (!self) return;
            auto taken = std::chrono::steady_clock::now();
            {
                std::lock_guard lock(self->mutex_);
                --self->inFlight_;
                if (sample.image) self->takenAt_ = taken;
            }
            self->wake_.notify_all();
            self->receiver_.didOutput(*self, sample);
            if (!sample.image) return;
            double busy = std::chrono::duration<double>(std::chrono::steady_clock::now() - taken).count();
            std::lock_guard lock(self->mutex_);
            self->busySeconds_ = self->busySeconds_ > 0 ? self->busySeconds_ * 0.875 + busy * 0.125 : busy;
        });
    }

    void run(std::unique_ptr<X11ScreenGrabber> grabber) {
        using namespace std::chrono;
        auto interval = duration_cast<steady_clock::duration>(duration<double>(config_.minFrameInterval));
        auto epoch = steady_clock::now();
        auto seconds = [&](steady_clock::time_point t) { return duration<double>(t - epoch).count(); };
        FramePacer pacer(config_.minFrameInterval);
        // Damage is read ahead a moment after it is reported, and a moment after the
        // last read: a window drawn piece by piece is read in a few rounds, not in one
        // round trip for every piece.
        auto aheadGap = duration_cast<steady_clock::duration>(duration<double>(0.001));
        auto nextAhead = steady_clock::time_point{};
        bool wasDue = false;
        double prepareSeconds = 0; // reading and converting a picture, a running mean
        bool idleSent = false;
        for (;;) {
            // Not before the frame interval is over; what changes meanwhile is read
            // ahead, so that the picture leaves soon after its moment.
            auto allowed = epoch + duration_cast<steady_clock::duration>(
                                       duration<double>(std::max(0.0, pacer.allowedAt())));
            for (auto now = steady_clock::now(); now < allowed; now = steady_clock::now()) {
                if (stopped()) return;
                bool due = grabber->damagePending();
                if (due && !wasDue) nextAhead = std::max(nextAhead, now + aheadGap);
                wasDue = due;
                if (due && now >= nextAhead) {
                    grabber->readAhead();
                    nextAhead = steady_clock::now() + aheadGap;
                    wasDue = false;
                    continue;
                }
                auto until = due ? std::min(allowed, nextAhead) : allowed;
                grabber->waitForEvents(wakeFd_, duration<double>(until - now).count());
            }
            {
                std::unique_lock lock(mutex_);
                // A picture still waiting for the receiver holds the next one back, and
                // the change stays for it: a slow encoder then takes a fresh picture, not
                // a backlog that adds its wait to every picture's delay.
                if (!wake_.wait_for(lock, interval, [this] { return stopping_ || inFlight_ == 0; })) continue;
                if (stopping_) return;
                // While the receiver (the encoder) takes longer than a frame interval, the
                // next picture is read just in time to be ready when it is done, so that
                // it does not grow old waiting; a quarter early, so that an encoder faster
                // than its mean seldom waits for it (that would cost pictures per second).
                auto ready = takenAt_ + duration_cast<steady_clock::duration>(
                                            duration<double>(busySeconds_ * 0.75 - prepareSeconds));
                if (ready > steady_clock::now() && wake_.wait_until(lock, ready, [this] { return stopping_; }))
                    return;
            }
            if (!grabber->changed()) {
                if (!idleSent) {
                    CaptureSample idle;
                    idle.pts = clock_.now();
                    idle.status = FrameStatus::idle;
                    deliver(idle);
                    idleSent = true;
                }
                // A change is taken as soon as the server reports it, not at the next tick;
                // the pointer's position is looked at once an interval.
                grabber->waitForEvents(wakeFd_, config_.minFrameInterval);
                continue;
            }
            auto last = steady_clock::now();
            pacer.took(seconds(last));
            std::string error;
            double pts = clock_.now();
            PicturePtr picture = grabber->grab(error);
            if (!picture) {
                receiver_.didStop(*this, error);
                return;
            }
            double prepared = duration<double>(steady_clock::now() - last).count();
            prepareSeconds = prepareSeconds > 0 ? prepareSeconds * 0.875 + prepared * 0.125 : prepared;
            idleSent = false;
            CaptureSample sample;
            sample.image = std::move(picture);
            sample.pts = pts;
            sample.status = FrameStatus::complete;
            sample.grabSeconds = grabber->readSeconds();
            sample.convertSeconds = grabber->convertSeconds();
            sample.aheadSeconds = grabber->aheadSeconds();
            deliver(std::move(sample));
        }
    }

    const Clock& clock_;
    std::string name_;
    Rect area_;
    CaptureConfig config_;
    CaptureReceiver& receiver_;
    Queue* queue_ = nullptr;
    std::atomic<int> inFlight_{0};
    // When the receiver last took a picture, and how long it is busy with one (a
    // running mean); under mutex_.
    std::chrono::steady_clock::time_point takenAt_{};
    double busySeconds_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
    int wakeFd_;
};

} // namespace

void X11ScreenCapture::shareableDisplays(DisplaysAnswer answer) {
    answerActiveDisplays(displays_, runtime_.background, std::move(answer));
}

std::shared_ptr<CaptureStream> X11ScreenCapture::makeStream(DisplayID display, const CaptureConfig& config,
                                                            CaptureReceiver& receiver) {
    Rect area = displays_.bounds(display);
    if (area.isEmpty()) return nullptr;
    return std::make_shared<X11CaptureStream>(runtime_.clock, name_, area, config, receiver);
}

void X11ScreenCapture::screenshot(DisplayID display, const CaptureConfig& config,
                                  std::function<void(PicturePtr)> answer) {
    Rect area = displays_.bounds(display);
    std::string name = name_;
    runtime_.background.async([answer, area, config, name] {
        std::string error;
        CaptureConfig shot = config;
        auto grabber = X11ScreenGrabber::open(name, area, shot, error);
        answer(grabber ? grabber->grab(error) : nullptr);
    });
}

} // namespace hb
