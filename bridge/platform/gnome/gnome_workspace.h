// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/environment.h"
#include "platform/linux/desktop_entries.h"
#include "platform/linux/icon_theme.h"
#include "platform/workspace.h"
#include "runtime/queue.h"

#include <chrono>
#include <map>
#include <sys/types.h>

namespace hb {

// Applications on GNOME under Wayland: desktop entries stand for installed
// applications, the file manager and the favourites as on X11. A Wayland client sees
// no other program's windows, so the running applications are those on the
// accessibility bus that show a window (their process tells the entry), the active one
// being the one whose window is active. Quitting asks the process to end (SIGTERM),
// as closing its windows cannot be asked for from outside; hiding has no counterpart.
class GnomeWorkspace final : public Workspace {
public:
    GnomeWorkspace(Queue& main, const Environment& env);

    InstalledApplication fileManager() override;
    nlohmann::json keptApplications() override;
    std::vector<RunningApplication> runningApplications() override;
    std::vector<InstalledApplication> installedApplications() override;
    bool exists(const std::string& path) override;
    std::optional<std::string> applicationPath(const std::string& id) override;
    void open(const std::string& path, std::function<void()> done) override;
    void terminate(const RunningApplication& app) override;
    void hide(const RunningApplication&) override {}
    std::optional<IconImage> icon(const std::string& path, int size) override;

private:

    Queue& main_;
    DesktopEntries entries_;
    IconTheme theme_;
    std::map<pid_t, std::string> launched_; // processes we started, by application id
};

} // namespace hb
