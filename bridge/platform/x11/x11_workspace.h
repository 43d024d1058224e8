// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/environment.h"
#include "platform/linux/desktop_entries.h"
#include "platform/linux/icon_theme.h"
#include "platform/workspace.h"
#include "platform/x11/x11_connection.h"
#include "runtime/queue.h"

#include <chrono>
#include <map>
#include <sys/types.h>

namespace hb {

// Applications on a freedesktop desktop under X11: desktop entries stand for
// application bundles (their id is the desktop file id), the file manager for the
// Finder, GNOME's favourite apps for the Dock, and top-level windows with their
// _NET_WM_PID for running applications. Main thread only.
class X11Workspace final : public Workspace {
public:
    X11Workspace(X11Connection& x, Queue& main, const Environment& env);

    InstalledApplication fileManager() override;
    nlohmann::json keptApplications() override;
    std::vector<RunningApplication> runningApplications() override;
    std::vector<InstalledApplication> installedApplications() override;
    bool exists(const std::string& path) override;
    std::optional<std::string> applicationPath(const std::string& id) override;
    // Starts the entry's Exec without a shell, detached from our session, signals and pipes.
    void open(const std::string& path, std::function<void()> done) override;
    // _NET_CLOSE_WINDOW through the window manager, or WM_DELETE_WINDOW without one.
    void terminate(const RunningApplication& app) override;
    // Iconifies the application's windows (a request to the window manager).
    void hide(const RunningApplication& app) override;
    std::optional<IconImage> icon(const std::string& path, int size) override;

private:
    struct TopWindow {
        Window id = 0;
        pid_t pid = 0;
        std::string resName, resClass;
    };
    std::vector<TopWindow> topWindows();
    Window activeWindow();
    std::optional<DesktopEntry> entryFor(const TopWindow& window);
    std::vector<Window> windowsOf(const RunningApplication& app);

    X11Connection& x_;
    Queue& main_;
    DesktopEntries entries_;
    IconTheme theme_;
    std::map<pid_t, std::string> launched_; // processes we started, by application id
};

} // namespace hb
