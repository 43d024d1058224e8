// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/environment.h"
#include "platform/linux/desktop_entries.h"
#include "platform/linux/icon_theme.h"
#include "platform/wlroots/sway_ipc.h"
#include "platform/wlroots/wayland_connection.h"
#include "platform/workspace.h"
#include "runtime/queue.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zwlr_foreign_toplevel_handle_v1;

namespace hb {

// Applications on a wlroots desktop: desktop entries for the installed ones, as on
// X11, and the toplevels that foreign-toplevel management lists for the running ones,
// each app id one application (Wayland tells no process ids: pid 0). Quitting asks
// the application's toplevels to close; hiding minimises them, and on sway, which
// has no minimised windows, moves them to its scratchpad (named by sway's numeric
// window ids, never by the app id a program chose for itself). Events come with the
// main connection's dispatch. Main thread only.
class WlrootsWorkspace final : public Workspace {
public:
    WlrootsWorkspace(WaylandConnection& connection, Queue& main, const Environment& env,
                     std::optional<SwayIpc> sway = std::nullopt);
    ~WlrootsWorkspace() override;

    InstalledApplication fileManager() override;
    // wlroots desktops keep no list of favourite applications.
    nlohmann::json keptApplications() override { return nlohmann::json::array(); }
    std::vector<RunningApplication> runningApplications() override;
    std::vector<InstalledApplication> installedApplications() override;
    bool exists(const std::string& path) override;
    std::optional<std::string> applicationPath(const std::string& id) override;
    void open(const std::string& path, std::function<void()> done) override;
    void terminate(const RunningApplication& app) override;
    void hide(const RunningApplication& app) override;
    std::optional<IconImage> icon(const std::string& path, int size) override;

    struct Toplevel {
        zwlr_foreign_toplevel_handle_v1* object = nullptr;
        std::string appId;
        std::string title;
        bool activated = false;
        bool closed = false;
    };

private:
    std::optional<DesktopEntry> entryFor(const std::string& appId);
    // The app id a running application stands for.
    std::string appIdOf(const RunningApplication& app);

    WaylandConnection& connection_;
    Queue& main_;
    std::optional<SwayIpc> sway_;
    DesktopEntries entries_;
    IconTheme theme_;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
};

} // namespace hb
