// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/virtual_displays.h"
#include "platform/wlroots/sway_ipc.h"
#include "platform/wlroots/wayland_connection.h"
#include "platform/wlroots/wlroots_displays.h"

#include <memory>
#include <optional>
#include <string>

namespace hb {

// The virtual display as a headless output that sway makes on request (its IPC
// "create_output"); no Wayland protocol makes outputs. Taking the display away unplugs
// the output where sway can (1.8 and later), else switches it off, else (sway 1.7, which
// can do neither with a headless output) parks it: tiny and apart, its workspaces and
// windows sent to the other outputs. The next display (in this or a later process) uses
// a switched-off or parked headless output again before making a new one. Its size is
// a custom mode set through output management, twice the points in pixels at scale 2
// for high density. Without sway's socket (SWAYSOCK) or on another compositor no display
// can be made, and the fit falls back to the closest mode of the display itself. Main
// thread only.
class WlrootsVirtualDisplays final : public VirtualDisplays {
public:
    WlrootsVirtualDisplays(WaylandConnection& connection, WlrootsDisplays& displays, std::optional<SwayIpc> sway)
        : connection_(connection), displays_(displays), sway_(std::move(sway)) {}

    // An output takes any size and scale: a phone's points at its own density.
    bool has(Feature feature) override { return sway_.has_value() && feature != Feature::largeOnly; }
    std::unique_ptr<VirtualProperties> makeDescriptor() override;
    std::unique_ptr<VirtualProperties> makeSettings() override;
    std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties& descriptor) override;

private:
    // A disabled headless output to use again, else a new one; its name, or empty.
    std::string headlessOutput();

    WaylandConnection& connection_;
    WlrootsDisplays& displays_;
    std::optional<SwayIpc> sway_;
};

} // namespace hb
