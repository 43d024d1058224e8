#pragma once

#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"
#include "platform/screen_capture.h"
#include "runtime/runtime.h"

namespace hb {

// Screen capture through mutter's screen-cast interface: each stream is a screen-cast
// session of its own recording one monitor, its pictures read from PipeWire. The
// stream's damage metadata tells whether anything changed; an unchanged screen sends
// an "idle" notice instead of a picture. Pictures are scaled and converted with libyuv.
class GnomeScreenCapture final : public ScreenCapture {
public:
    GnomeScreenCapture(Runtime& runtime, GnomeBus& bus, GnomeDisplays& displays)
        : runtime_(runtime), bus_(bus), displays_(displays) {}

    void shareableDisplays(DisplaysAnswer answer) override;
    std::shared_ptr<CaptureStream> makeStream(DisplayID display, const CaptureConfig& config,
                                              CaptureReceiver& receiver) override;
    void screenshot(DisplayID display, const CaptureConfig& config, std::function<void(PicturePtr)> answer) override;
    // The compositor grants its own sessions without asking.
    void requestPermission() override {}

private:
    Runtime& runtime_;
    GnomeBus& bus_;
    GnomeDisplays& displays_;
};

} // namespace hb
