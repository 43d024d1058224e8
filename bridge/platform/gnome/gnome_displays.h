// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"
#include "platform/displays.h"
#include "platform/gnome/gnome_bus.h"
#include "runtime/queue.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// One monitor as mutter's display configuration reports it.
struct GnomeMonitor {
    DisplayID id = 0;
    std::string connector;  // "Meta-0", "HDMI-1"
    std::string name;       // what a person reads
    bool active = false;    // part of a logical monitor
    bool primary = false;
    bool virtualOfOurs = false;
    // The desktop's own coordinates (points): logical pixels where mutter lays the
    // monitors out in logical pixels, device pixels where it lays them out physically
    // (its default, in which the scale only enlarges what clients draw).
    Rect bounds;
    double scale = 1;
    double pixelsPerPoint = 1; // the scale, or 1 in the physical layout
    uint32_t transform = 0;
    DisplayMode current;
    std::string currentModeId;
    std::vector<DisplayMode> modes;
    std::vector<std::string> modeIds; // mutter's names of `modes`, same order
};

// The display list, bounds and modes from org.gnome.Mutter.DisplayConfig. Identifiers
// are given per connector and stay the same for the life of the process. Main thread,
// except `monitors()` and `connector()`, which any thread may call.
class GnomeDisplays final : public DisplayServices {
public:
    GnomeDisplays(GnomeBus& bus, Queue& main);
    ~GnomeDisplays() override;

    DisplayID mainDisplay() override;
    std::vector<DisplayID> onlineDisplays() override;
    std::vector<DisplayID> activeDisplays() override;
    Rect bounds(DisplayID id) override;
    Size pixelSize(DisplayID id) override;
    double refreshRate(DisplayID id) override;
    DisplayID mirrorOf(DisplayID id) override;
    uint32_t vendor(DisplayID id) override;
    std::vector<ScreenInfo> screens() override;
    void onReconfiguration(ReconfigurationHandler handler) override;

    std::optional<DisplayMode> currentMode(DisplayID id);
    std::vector<DisplayMode> allModes(DisplayID id);

    // The current state, read anew when the compositor said it changed.
    std::vector<GnomeMonitor> monitors();
    std::optional<GnomeMonitor> monitor(DisplayID id);
    std::optional<GnomeMonitor> monitorByConnector(const std::string& connector);
    // The configuration's serial, for ApplyMonitorsConfig.
    uint32_t serial();
    // Connectors of the virtual monitors this process made; they carry the virtual vendor.
    void markVirtual(const std::string& connector, bool ours);
    // Forces the next read (after a change this process made).
    void invalidate();

private:
    void refreshLocked();
    DisplayID idFor(const std::string& connector);

    GnomeBus& bus_;
    Queue& main_;
    std::mutex mutex_;
    bool stale_ = true;
    uint32_t serial_ = 0;
    std::vector<GnomeMonitor> monitors_;
    std::map<std::string, DisplayID> ids_;
    std::map<std::string, bool> ours_;
    std::vector<ReconfigurationHandler> handlers_;
    unsigned subscription_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace hb
