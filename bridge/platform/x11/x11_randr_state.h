// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <map>
#include <optional>
#include <vector>

namespace hb {

// Name of the output property that marks the outputs hostbridge made into virtual
// displays; the display list reports such outputs with the virtual vendor number.
constexpr const char* virtualOutputProperty = "HALVEK_VIRTUAL";
// Marks an output that a virtual display of ours has given back. Some drivers keep such an
// output "connected" once it has shown something; the mark says it is still a spare.
constexpr const char* spareOutputProperty = "HALVEK_SPARE";

// Takes our in-use mark off an output and marks it as a spare we gave back, so that a
// later hostbridge can use it again. Its mode must already be gone.
void markSpare(Display* display, RROutput output);

// One reading of the screen's RandR resources with lazily read output and CRTC
// details, freed on destruction. Display identifiers are RandR output XIDs.
class X11RandrState {
public:
    X11RandrState(Display* display, Window root);
    ~X11RandrState();
    X11RandrState(const X11RandrState&) = delete;
    X11RandrState& operator=(const X11RandrState&) = delete;

    bool ok() const { return resources_ != nullptr; }
    XRRScreenResources* resources() const { return resources_; }
    std::vector<RROutput> outputs() const;
    std::vector<RRCrtc> crtcs() const;
    // nullptr for an unknown output or CRTC.
    XRROutputInfo* output(RROutput id);
    XRRCrtcInfo* crtc(RRCrtc id);
    const XRRModeInfo* mode(RRMode id) const;
    // The CRTC that shows the output, 0 when it is off or unknown.
    RRCrtc crtcOf(RROutput id);
    bool marked(RROutput id) { return hasProperty(id, virtualOutputProperty); }
    bool hasProperty(RROutput id, const char* name);

    static DisplayMode toDisplayMode(const XRRModeInfo& mode);

private:
    Display* display_;
    Window root_;
    XRRScreenResources* resources_ = nullptr;
    std::map<RROutput, XRROutputInfo*> outputs_;
    std::map<RRCrtc, XRRCrtcInfo*> crtcs_;
};

} // namespace hb
