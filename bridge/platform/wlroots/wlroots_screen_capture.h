// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_capture.h"
#include "platform/wlroots/wlroots_displays.h"
#include "runtime/runtime.h"

#include <string>

namespace hb {

// Screen capture on a wlroots compositor through screencopy: each display is one
// output, copied into shared memory on a thread of its own with its own connection.
// After the first picture every copy asks for damage, so the compositor answers only
// when the output changed; a tick without an answer sends one "idle" notice. The
// pointer is drawn in by the compositor when asked. Pictures are scaled and converted
// as on X11.
class WlrootsScreenCapture final : public ScreenCapture {
public:
    WlrootsScreenCapture(Runtime& runtime, WlrootsDisplays& displays, std::string socket)
        : runtime_(runtime), displays_(displays), socket_(std::move(socket)) {}

    void shareableDisplays(DisplaysAnswer answer) override;
    std::shared_ptr<CaptureStream> makeStream(DisplayID display, const CaptureConfig& config,
                                              CaptureReceiver& receiver) override;
    void screenshot(DisplayID display, const CaptureConfig& config, std::function<void(PicturePtr)> answer) override;
    // wlroots compositors grant screencopy to every client: nothing to ask.
    void requestPermission() override {}

private:
    Runtime& runtime_;
    WlrootsDisplays& displays_;
    std::string socket_;
};

} // namespace hb
