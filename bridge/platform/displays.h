// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// One screen of the window system: the desktop screens, with their user-visible names.
struct ScreenInfo {
    std::optional<DisplayID> id; // absent when the screen description has no display number
    std::string name;
};

// The display services: lists, bounds, mirroring, vendor, pixel sizes and the
// reconfiguration callback. Main thread only.
class DisplayServices {
public:
    virtual ~DisplayServices() = default;

    virtual DisplayID mainDisplay() = 0;
    // Everything connected, mirrors included, in the platform's order.
    virtual std::vector<DisplayID> onlineDisplays() = 0;
    // Those that take part in the desktop.
    virtual std::vector<DisplayID> activeDisplays() = 0;
    // Global bounds in points; empty for an unknown display.
    virtual Rect bounds(DisplayID id) = 0;
    // Size of the current mode in pixels (points times the backing scale).
    virtual Size pixelSize(DisplayID id) = 0;
    // Refresh rate of the current mode in Hz; 0 when unknown.
    virtual double refreshRate(DisplayID id) = 0;
    // The display that `id` mirrors, 0 when it mirrors none.
    virtual DisplayID mirrorOf(DisplayID id) = 0;
    virtual uint32_t vendor(DisplayID id) = 0;
    virtual std::vector<ScreenInfo> screens() = 0;

    // Called on the main thread with the change flags of every notification
    // (bit 0: a configuration is about to begin). Registered once.
    using ReconfigurationHandler = std::function<void(DisplayID id, uint32_t flags)>;
    virtual void onReconfiguration(ReconfigurationHandler handler) = 0;
};

namespace displayflag {
constexpr uint32_t beginConfiguration = 1u << 0;
}

// Vendor number that every virtual display hostbridge makes carries.
constexpr uint32_t virtualVendor = 7290;

} // namespace hb
