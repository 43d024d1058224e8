// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/wlroots/wayland_connection.h"
#include "runtime/queue.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hb {

// Displays from output management: every head is a display, numbered by its name
// (displayIdOf); an enabled head is active. Bounds are layout coordinates, the mode
// turned and divided by the output's scale. The main display is the head at the
// layout's origin, else the first enabled one. The compositor tells of every change
// with a complete state, which reaches the handlers on the main thread. Outputs this
// process made (the virtual screen), and outputs parked by an earlier one, carry the
// virtual vendor number. Main thread only.
class WlrootsDisplays final : public DisplayServices {
public:
    WlrootsDisplays(WaylandConnection& connection, Queue& main);
    ~WlrootsDisplays() override;

    DisplayID mainDisplay() override;
    std::vector<DisplayID> onlineDisplays() override;
    std::vector<DisplayID> activeDisplays() override;
    Rect bounds(DisplayID id) override;
    Size pixelSize(DisplayID id) override;
    double refreshRate(DisplayID id) override;
    DisplayID mirrorOf(DisplayID) override { return 0; } // wlroots has no mirroring of its own
    uint32_t vendor(DisplayID id) override;
    std::vector<ScreenInfo> screens() override;
    void onReconfiguration(ReconfigurationHandler handler) override;

    const WlrHead* head(DisplayID id) const;
    // Marks an output as made by this process.
    void markVirtual(const std::string& name) { virtual_.insert(name); }
    // The smallest rectangle around every enabled output.
    Rect layout() const;

private:
    WaylandConnection& connection_;
    Queue& main_;
    std::set<std::string> virtual_;
    std::vector<ReconfigurationHandler> handlers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A virtual output that sway could not switch off is parked at this mode (pixels, mHz).
constexpr int parkedSize = 32;
constexpr int parkedRefresh = 1000;
// How far it is kept from the other outputs, so the pointer cannot walk onto it.
constexpr int parkedGap = 1024;
bool isParked(const WlrHead& head);

} // namespace hb
