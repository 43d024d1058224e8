// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_capture.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_probe_windows.h"
#include "runtime/runtime.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hb {

class SimScreenCapture;

// One sim capture. Tests drive it through deliver(); with `autoDeliver` on it paints
// by itself at the configured rate, and like a real capture skips a tick while
// `queueDepth` deliveries still wait on the receiver's queue.
class SimCaptureStream final : public CaptureStream, public std::enable_shared_from_this<SimCaptureStream> {
public:
    SimCaptureStream(SimScreenCapture& owner, DisplayID display, CaptureConfig config, CaptureReceiver& receiver)
        : owner_(owner), display_(display), config_(config), receiver_(receiver) {}
    ~SimCaptureStream() override { timer_.cancel(); }

    bool addOutput(CaptureReceiver& receiver, Queue& queue, std::string& error) override;
    void startCapture(std::function<void(const std::string&)> done) override;
    void stopCapture() override;

    // A new test-pattern picture (the pattern moves with every call) with `status`,
    // optionally at another size than configured.
    void deliver(FrameStatus status = FrameStatus::complete, int width = 0, int height = 0);
    // A delivery that carries no picture at all.
    void deliverEmpty(FrameStatus status);
    // The platform ends the capture with an error.
    void stopWithError(const std::string& error);
    // Completes a start that `startHangs` held back.
    void completeStart();

    DisplayID display() const { return display_; }
    const CaptureConfig& config() const { return config_; }
    bool running() const { return running_; }
    int delivered() const { return delivered_; }

private:
    void tick();
    void post(CaptureSample sample);

    SimScreenCapture& owner_;
    DisplayID display_;
    CaptureConfig config_;
    CaptureReceiver& receiver_;
    Queue* queue_ = nullptr;
    bool running_ = false;
    int delivered_ = 0;
    std::atomic<int> inFlight_{0};
    Timer timer_;
    std::function<void(const std::string&)> held_;
};

// The in-memory screen: displays from SimDisplays, a moving test pattern, and the
// probe square drawn where the probe window is. Its answers come on the background
// queue. Tests set the failure fields to make the service misbehave.
class SimScreenCapture final : public ScreenCapture {
public:
    SimScreenCapture(Runtime& runtime, SimDisplays& displays, SimProbeWindows* probes = nullptr)
        : runtime_(runtime), displays_(displays), probes_(probes) {}

    void shareableDisplays(DisplaysAnswer answer) override;
    std::shared_ptr<CaptureStream> makeStream(DisplayID display, const CaptureConfig& config,
                                              CaptureReceiver& receiver) override;
    void screenshot(DisplayID display, const CaptureConfig& config,
                    std::function<void(PicturePtr)> answer) override;
    void requestPermission() override { ++permissionRequests; }

    // Paints the pattern for picture number `n`.
    PicturePtr paint(DisplayID display, PixelFormat format, int width, int height, int n);

    // Knobs.
    std::optional<std::string> listError; // the display list fails with this text
    bool emptyList = false;               // the display list is empty
    std::optional<std::string> addOutputError;
    std::optional<std::string> startError;
    bool startHangs = false; // the start completion waits for completeStart()
    bool screenshotFails = false;
    bool autoDeliver = false; // paint at the configured rate once started
    bool changing = true;     // autoDeliver: a new picture each time, else "idle"
    bool stalled = false;     // autoDeliver: deliver nothing

    // Record.
    int permissionRequests = 0;
    int listRequests = 0;
    int screenshots = 0;
    std::vector<std::weak_ptr<SimCaptureStream>> streams; // in the order made
    std::shared_ptr<SimCaptureStream> latest() const;

    Runtime& runtime() { return runtime_; }
    int nextNumber() { return ++painted_; }

private:
    Runtime& runtime_;
    SimDisplays& displays_;
    SimProbeWindows* probes_;
    int painted_ = 0;
};

} // namespace hb
