// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_screen_capture.h"

#include "platform/wlroots/wlroots_screencopy.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace hb {

namespace {

// How long one wait for the compositor lasts before a stop is looked at.
constexpr double waitSlice = 0.05;

class WlrootsCaptureStream final : public CaptureStream, public std::enable_shared_from_this<WlrootsCaptureStream> {
public:
    WlrootsCaptureStream(const Clock& clock, std::string socket, std::string output, CaptureConfig config,
                         CaptureReceiver& receiver)
        : clock_(clock), socket_(std::move(socket)), output_(std::move(output)), config_(config),
          receiver_(receiver) {}

    ~WlrootsCaptureStream() override { stopCapture(); }

    bool addOutput(CaptureReceiver&, Queue& queue, std::string&) override {
        queue_ = &queue;
        return true;
    }

    void startCapture(std::function<void(const std::string&)> done) override {
        std::string error;
        auto copier = WlrootsScreencopy::open(socket_, output_, config_, error);
        if (!copier || !queue_) {
            done(error.empty() ? "the capture has no receiver" : error);
            return;
        }
        stopping_ = false;
        worker_ = std::thread([this, c = std::move(copier)]() mutable { run(std::move(c)); });
        done("");
    }

    void stopCapture() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    }

private:
    void deliver(CaptureSample sample) {
        std::weak_ptr<WlrootsCaptureStream> weak = weak_from_this();
        ++inFlight_;
        queue_->async([weak, sample = std::move(sample)] {
            auto self = weak.lock();
            if (!self) return;
            --self->inFlight_;
            self->receiver_.didOutput(*self, sample);
        });
    }

    void sendIdle() {
        CaptureSample idle;
        idle.pts = clock_.now();
        idle.status = FrameStatus::idle;
        deliver(idle);
    }

    void run(std::unique_ptr<WlrootsScreencopy> copier) {
        using namespace std::chrono;
        auto interval = duration_cast<steady_clock::duration>(duration<double>(config_.minFrameInterval));
        auto next = steady_clock::now();
        bool first = true, idleSent = false;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (wake_.wait_until(lock, next, [this] { return stopping_.load(); })) return;
            }
            auto now = steady_clock::now();
            next += interval;
            if (next < now) next = now + interval; // fell behind: do not burst to catch up
            // A full queue skips this tick; the damage waits for the next one.
            if (inFlight_.load() >= std::max(1, config_.queueDepth)) continue;
            std::string error;
            if (!copier->request(!first, error)) {
                receiver_.didStop(*this, error);
                return;
            }
            first = false;
            auto asked = steady_clock::now();
            WlrootsScreencopy::State state;
            while ((state = copier->wait(waitSlice)) == WlrootsScreencopy::State::waiting) {
                if (stopping_) return;
                if (!idleSent && steady_clock::now() - asked > interval) {
                    sendIdle();
                    idleSent = true;
                }
            }
            if (state == WlrootsScreencopy::State::failed) {
                receiver_.didStop(*this, copier->error());
                return;
            }
            CaptureSample sample;
            sample.pts = clock_.now();
            sample.image = copier->picture();
            sample.status = FrameStatus::complete;
            if (!sample.image) continue;
            idleSent = false;
            deliver(std::move(sample));
        }
    }

    const Clock& clock_;
    std::string socket_;
    std::string output_;
    CaptureConfig config_;
    CaptureReceiver& receiver_;
    Queue* queue_ = nullptr;
    std::atomic<int> inFlight_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace

void WlrootsScreenCapture::shareableDisplays(DisplaysAnswer answer) {
    answerActiveDisplays(displays_, runtime_.background, std::move(answer));
}

std::shared_ptr<CaptureStream> WlrootsScreenCapture::makeStream(DisplayID display, const CaptureConfig& config,
                                                                CaptureReceiver& receiver) {
    const WlrHead* head = displays_.head(display);
    if (!head || !head->enabled) return nullptr;
    return std::make_shared<WlrootsCaptureStream>(runtime_.clock, socket_, head->name, config, receiver);
}

void WlrootsScreenCapture::screenshot(DisplayID display, const CaptureConfig& config,
                                      std::function<void(PicturePtr)> answer) {
    const WlrHead* head = displays_.head(display);
    std::string output = head ? head->name : "";
    std::string socket = socket_;
    runtime_.background.async([answer, output, socket, config] {
        std::string error;
        auto copier = WlrootsScreencopy::open(socket, output, config, error);
        if (!copier || !copier->request(false, error)) return answer(nullptr);
        for (int i = 0; i < 40 && copier->wait(waitSlice) == WlrootsScreencopy::State::waiting; ++i) {
        }
        answer(copier->picture());
    });
}

} // namespace hb
