// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/screen_capture.h"
#include "runtime/runtime.h"

#include <string>

namespace hb {

// Screen capture of an X server: each display is its rectangle of the root window,
// read through MIT-SHM on a thread of its own with its own connection. XDamage tells
// whether anything changed; an unchanged screen sends an "idle" notice instead of a
// picture. Pictures are scaled and converted with libyuv (NV12 for video, BGRA for
// JPEG); the pointer is drawn in from its XFixes image when asked.
class X11ScreenCapture final : public ScreenCapture {
public:
    X11ScreenCapture(Runtime& runtime, DisplayServices& displays, std::string displayName)
        : runtime_(runtime), displays_(displays), name_(std::move(displayName)) {}

    void shareableDisplays(DisplaysAnswer answer) override;
    std::shared_ptr<CaptureStream> makeStream(DisplayID display, const CaptureConfig& config,
                                              CaptureReceiver& receiver) override;
    void screenshot(DisplayID display, const CaptureConfig& config, std::function<void(PicturePtr)> answer) override;
    // X has no grant to ask for.
    void requestPermission() override {}

private:
    Runtime& runtime_;
    DisplayServices& displays_;
    std::string name_;
};

} // namespace hb
