// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_configuration.h"
#include "platform/display_modes.h"
#include "platform/displays.h"
#include "platform/gnome/gnome_portal_session.h"
#include "platform/virtual_displays.h"

namespace hb {

// The screens as the portal shared them: their places and sizes, fixed for the
// session (the portal says nothing about modes or changes). Display numbers are the
// streams' places in the list, from 1.
class GnomePortalDisplays final : public DisplayServices {
public:
    explicit GnomePortalDisplays(const GnomePortalSession& session) : session_(session) {}

    DisplayID mainDisplay() override { return 1; }
    std::vector<DisplayID> onlineDisplays() override;
    std::vector<DisplayID> activeDisplays() override { return onlineDisplays(); }
    Rect bounds(DisplayID id) override;
    Size pixelSize(DisplayID id) override {
        Rect r = bounds(id);
        return Size{r.width, r.height};
    }
    double refreshRate(DisplayID) override { return 0; }
    DisplayID mirrorOf(DisplayID) override { return 0; }
    uint32_t vendor(DisplayID) override { return 0; }
    std::vector<ScreenInfo> screens() override;
    void onReconfiguration(ReconfigurationHandler) override {}

    std::optional<DisplayMode> currentMode(DisplayID id);
    std::vector<DisplayMode> allModes(DisplayID id);

private:
    const GnomePortalSession& session_;
};

// Modes, arrangement and virtual displays are the desktop's own through the portal:
// no change can begin, no virtual display can be made.
class GnomePortalFixedDisplays final : public DisplayConfigurator, public VirtualDisplays {
public:
    std::unique_ptr<DisplayConfiguration> begin() override { return nullptr; }
    bool has(Feature) override { return false; }
    std::unique_ptr<VirtualProperties> makeDescriptor() override { return nullptr; }
    std::unique_ptr<VirtualProperties> makeSettings() override { return nullptr; }
    std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties&) override { return nullptr; }
};

} // namespace hb
