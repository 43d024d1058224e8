// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/gnome/gnome_cast_session.h"
#include "platform/screen_capture.h"
#include "runtime/runtime.h"

#include <functional>
#include <memory>

namespace hb {

// Starts recording a display (with the pointer drawn in or not); nothing and a reason
// when it cannot.
using GnomeCastOpener =
    std::function<std::unique_ptr<GnomeCastSource>(DisplayID display, bool showsCursor, std::string& error)>;

// Screen capture from a compositor's screen casts: each stream records one monitor
// (through mutter's own screen-cast sessions or the portal's), its pictures read from PipeWire. The
// stream's damage metadata tells whether anything changed; an unchanged screen sends
// an "idle" notice instead of a picture. Pictures are scaled and converted with libyuv.
class GnomeScreenCapture final : public ScreenCapture {
public:
    GnomeScreenCapture(Runtime& runtime, DisplayServices& displays, GnomeCastOpener opener)
        : runtime_(runtime), displays_(displays), opener_(std::move(opener)) {}

    void shareableDisplays(DisplaysAnswer answer) override;
    std::shared_ptr<CaptureStream> makeStream(DisplayID display, const CaptureConfig& config,
                                              CaptureReceiver& receiver) override;
    void screenshot(DisplayID display, const CaptureConfig& config, std::function<void(PicturePtr)> answer) override;
    // The grant was asked for when the session began.
    void requestPermission() override {}

private:
    Runtime& runtime_;
    DisplayServices& displays_;
    GnomeCastOpener opener_;
};

} // namespace hb
