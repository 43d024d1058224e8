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
// "create_output"); no Wayland protocol makes outputs. sway cannot remove an output
// again, so the one made is kept for the compositor's life: taking the display away
// disables it, and the next one (in this or a later process) enables a disabled
// headless output again before making a new one. Its size is a custom mode set through
// output management, twice the points in pixels at scale 2 for high density. Without
// sway's socket (SWAYSOCK) or on another compositor no display can be made, and the
// fit falls back to the closest mode of the display itself. Main thread only.
class WlrootsVirtualDisplays final : public VirtualDisplays {
public:
    WlrootsVirtualDisplays(WaylandConnection& connection, WlrootsDisplays& displays, std::optional<SwayIpc> sway)
        : connection_(connection), displays_(displays), sway_(std::move(sway)) {}

    bool has(Feature) override { return sway_.has_value(); }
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
