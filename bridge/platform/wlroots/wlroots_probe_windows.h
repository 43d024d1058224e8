// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/probe_window.h"
#include "platform/wlroots/wayland_connection.h"
#include "platform/wlroots/wlroots_displays.h"

namespace hb {

// The probe square as a layer-shell surface on the overlay layer of the output that
// holds its frame, placed by margins from the output's corner, taking no input and no
// keyboard. Without layer shell no square is made (the probe then reports nothing).
// Main thread only.
class WlrootsProbeWindows final : public ProbeWindows {
public:
    WlrootsProbeWindows(WaylandConnection& connection, WlrootsDisplays& displays)
        : connection_(connection), displays_(displays) {}
    std::unique_ptr<ProbeWindow> make(Rect frame) override;

private:
    WaylandConnection& connection_;
    WlrootsDisplays& displays_;
};

} // namespace hb
