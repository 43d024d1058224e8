// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"
#include "platform/displays.h"

#include <map>

namespace hb {

// An in-memory display arrangement. Tests edit `displays` and call `notify` to
// deliver reconfiguration notifications as the platform would.
class SimDisplays : public DisplayServices {
public:
    struct Display {
        DisplayID id = 0;
        Rect bounds;
        double scale = 1;     // pixels per point
        double refresh = 60;
        DisplayID mirrors = 0; // the display this one mirrors
        uint32_t vendor = 1552;
        bool online = true;
        bool active = true;
        std::optional<std::string> screenName; // none: the window system shows no screen for it
        // The modes it offers; the current one is its bounds' size at `scale` and `refresh`.
        std::vector<DisplayMode> modes;
        bool modeReadable = true;
    };

    // One 1920 x 1080 display, id 1, named "Built-in Display".
    SimDisplays();

    std::vector<Display> displays; // in the platform's order
    DisplayID main = 1;

    Display* find(DisplayID id);
    void notify(DisplayID id, uint32_t flags);

    DisplayID mainDisplay() override { return main; }
    std::vector<DisplayID> onlineDisplays() override;
    std::vector<DisplayID> activeDisplays() override;
    Rect bounds(DisplayID id) override;
    Size pixelSize(DisplayID id) override;
    double refreshRate(DisplayID id) override;
    DisplayID mirrorOf(DisplayID id) override;
    uint32_t vendor(DisplayID id) override;
    std::vector<ScreenInfo> screens() override;
    void onReconfiguration(ReconfigurationHandler handler) override { handlers_.push_back(std::move(handler)); }

private:
    std::vector<ReconfigurationHandler> handlers_;
};

} // namespace hb
