// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/environment.h"
#include "platform/linux/desktop_entry.h"
#include "platform/workspace.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// The applications installed as desktop entries in the XDG data folders. An id found
// in several folders is the one of the first folder ($XDG_DATA_HOME, then $XDG_DATA_DIRS).
class DesktopEntries {
public:
    explicit DesktopEntries(const Environment& env);

    // Reads the folders again (entries come and go while we run).
    void refresh();
    // The same, unless they were read in the last two seconds: the lists of running
    // applications ask often, and entries change rarely.
    void refreshIfStale();
    std::optional<DesktopEntry> find(const std::string& id) const;
    std::optional<DesktopEntry> atPath(const std::string& path) const;
    // Applications only: Type=Application, not Hidden, TryExec found.
    const std::vector<DesktopEntry>& all() const { return entries_; }
    // The entry of a window by its class names (X11's class and instance, a Wayland app
    // id): the one that claims it (StartupWMClass), else the one whose id is the name
    // in any case. Empty names are passed over.
    std::optional<DesktopEntry> forWindowClass(const std::vector<std::string>& names) const;
    // The applications a person may start (NoDisplay ones are left out), by name.
    std::vector<InstalledApplication> listed() const;
    // The best of several entries for one program or window: shown ones before hidden ones,
    // then one that starts the program as it is before one that passes options of its own
    // (a settings window, a second mode); nothing when `candidates` is empty.
    static std::optional<DesktopEntry> best(const std::vector<DesktopEntry>& candidates);
    // The default handler of folders (mimeapps.list), else the first entry that opens them.
    std::optional<DesktopEntry> fileManager() const;
    // Favourites (desktop file ids) as Dock preference items; unknown ids are left out.
    nlohmann::json dockItems(const std::vector<std::string>& favourites) const;
    // The data folders in order of precedence.
    const std::vector<std::string>& dataDirs() const { return dataDirs_; }
    // The executable `program` names, directly or through PATH; nothing when there is none.
    std::optional<std::string> findProgram(const std::string& program) const;

private:
    std::vector<std::string> dataDirs_;
    std::vector<std::string> configDirs_;
    std::vector<std::string> path_;
    std::string desktops_; // XDG_CURRENT_DESKTOP, for desktop-specific mimeapps lists
    std::vector<DesktopEntry> entries_;
    std::chrono::steady_clock::time_point refreshed_;
};

} // namespace hb
