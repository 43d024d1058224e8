// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/geometry.h"
#include "platform/picture.h"
#include "runtime/queue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// What a capture says about each delivery. Only complete and started carry a new picture.
enum class FrameStatus { complete, started, idle, blank, suspended, stopped };

// One delivery of a capture stream.
struct CaptureSample {
    bool screen = true; // a screen picture (not sound or another output)
    bool valid = true;
    PicturePtr image;   // may be empty
    double pts = 0;     // uptime seconds when the picture was taken
    std::optional<FrameStatus> status;
    // How long the back-end spent reading the screen and converting this picture (at
    // its moment, and ahead of it), 0 when it does not say; only for the debug timing
    // of the picture path.
    double grabSeconds = 0;
    double convertSeconds = 0;
    double aheadSeconds = 0;
};

struct CaptureConfig {
    int width = 0;
    int height = 0;
    double minFrameInterval = 1.0 / 60;
    bool showsCursor = true;
    // Pictures the capture may keep at once. How many of them wait on the receiver's
    // queue is the back-end's choice (X11 lets one wait, so that a slow receiver gets
    // fresh pictures rather than a backlog).
    int queueDepth = 3;
    PixelFormat format = PixelFormat::nv12;
    bool bt709 = false; // colour matrix of the video pictures
    bool operator==(const CaptureConfig&) const = default;
};

// A display that can be captured, with its size in points.
struct ShareableDisplay {
    DisplayID id = 0;
    double width = 0;
    double height = 0;
};

class CaptureStream;

// The receiver of a capture stream: pictures arrive on the queue given to addOutput,
// stops with an error on any thread.
class CaptureReceiver {
public:
    virtual ~CaptureReceiver() = default;
    virtual void didOutput(CaptureStream& stream, const CaptureSample& sample) = 0;
    virtual void didStop(CaptureStream& stream, const std::string& error) = 0;
};

// One capture of one display. The receiver must outlive the stream's activity
// (stopCapture, then drop the stream).
class CaptureStream {
public:
    virtual ~CaptureStream() = default;
    // False with a description when the receiver cannot be attached.
    virtual bool addOutput(CaptureReceiver& receiver, Queue& queue, std::string& error) = 0;
    // The completion runs on any thread with an empty string on success.
    virtual void startCapture(std::function<void(const std::string& error)> done) = 0;
    // Stops delivering; safe to call more than once.
    virtual void stopCapture() = 0;
};

// The screen-capture service. Main thread; answers come later on any thread.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // The capturable displays, or none with a description (which may be empty).
    using DisplaysAnswer = std::function<void(std::optional<std::vector<ShareableDisplay>> displays, std::string error)>;
    virtual void shareableDisplays(DisplaysAnswer answer) = 0;

    // A stream for one display that excludes no windows; not yet delivering.
    virtual std::shared_ptr<CaptureStream> makeStream(DisplayID display, const CaptureConfig& config,
                                                      CaptureReceiver& receiver) = 0;

    // One picture of the display as the configuration describes it, or none.
    virtual void screenshot(DisplayID display, const CaptureConfig& config,
                            std::function<void(PicturePtr picture)> answer) = 0;

    // Shows the system's request for screen recording, where there is one.
    virtual void requestPermission() = 0;
};

// Every active display with its size, answered on `queue`: what a capture that can take
// any display of the desktop offers.
void answerActiveDisplays(DisplayServices& displays, Queue& queue, ScreenCapture::DisplaysAnswer answer);

} // namespace hb
