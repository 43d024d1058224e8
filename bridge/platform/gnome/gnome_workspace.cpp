// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_workspace.h"

#include "platform/linux/entry_launch.h"

#include <atspi/atspi.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace hb {

namespace {

// Reports and clears a GError, so the same pointer can go to the next call starting from null. The
// message is discarded.
bool failed(GError*& error) {
    if (!error) return false;
    g_error_free(error);
    error = nullptr;
    return true;
}

struct AccessibleApp {
    pid_t pid = 0;
    std::string name;
    bool active = false;
};

// The applications on the accessibility bus that have a window.
std::vector<AccessibleApp> accessibleApps() {
    std::vector<AccessibleApp> out;
    // atspi_init returns 0 when it starts and 1 when already started; anything higher is a failure
    // and gives an empty list.
    if (atspi_init() > 1) return out;
    GError* error = nullptr;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return out;
    gint count = atspi_accessible_get_child_count(desktop, &error);
    if (failed(error)) count = 0;
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        // Children that fail to load are skipped; the rest are still read.
        if (failed(error) || !app) continue;
        AccessibleApp a;
        a.pid = pid_t(atspi_accessible_get_process_id(app, &error));
        if (failed(error)) a.pid = 0;
        if (gchar* name = atspi_accessible_get_name(app, &error)) {
            a.name = name;
            g_free(name);
        }
        // Clears any error from the name call, whether or not a name came back.
        failed(error);
        gint windows = atspi_accessible_get_child_count(app, &error);
        if (failed(error)) windows = 0;
        for (gint j = 0; j < windows; ++j) {
            AtspiAccessible* window = atspi_accessible_get_child_at_index(app, j, &error);
            if (failed(error) || !window) continue;
            if (AtspiStateSet* states = atspi_accessible_get_state_set(window)) {
                // The application is active if any of its windows has the active state.
                a.active = a.active || atspi_state_set_contains(states, ATSPI_STATE_ACTIVE);
                g_object_unref(states);
            }
            g_object_unref(window);
        }
        g_object_unref(app);
        // Only applications with at least one window and a known pid are listed.
        if (windows > 0 && a.pid > 0) out.push_back(std::move(a));
    }
    g_object_unref(desktop);
    return out;
}
} // namespace

GnomeWorkspace::GnomeWorkspace(Queue& main, const Environment& env)
    : main_(main),
      entries_(env),
      theme_(entries_.dataDirs(), settingStrings("org.gnome.desktop.interface", "icon-theme", false)) {}

InstalledApplication GnomeWorkspace::fileManager() {
    entries_.refreshIfStale();
    auto entry = entries_.fileManager();
    if (!entry) return {};
    return {entry->id, entry->name, entry->path};
}

std::vector<InstalledApplication> GnomeWorkspace::installedApplications() {
    entries_.refreshIfStale();
    return entries_.listed();
}

nlohmann::json GnomeWorkspace::keptApplications() {
    entries_.refreshIfStale();
    return entries_.dockItems(settingStrings("org.gnome.shell", "favorite-apps", true));
}

std::vector<RunningApplication> GnomeWorkspace::runningApplications() {
    entries_.refreshIfStale();
    std::vector<RunningApplication> out;
    for (const AccessibleApp& a : accessibleApps()) {
        RunningApplication app;
        app.pid = a.pid;
        app.active = a.active;
        if (!a.name.empty()) app.name = a.name;
        std::optional<DesktopEntry> entry;
        // First the entry recorded when open launched this pid, then whatever entryOfProcess
        // matches.
        if (auto it = launched_.find(a.pid); it != launched_.end()) entry = entries_.find(it->second);
        if (!entry) entry = entryOfProcess(entries_, a.pid);
        if (entry) {
            app.id = entry->id;
            app.path = entry->path;
            if (!entry->name.empty()) app.name = entry->name;
            // Entries marked no-display are reported as not regular.
            app.regular = !entry->noDisplay;
        }
        out.push_back(std::move(app));
    }
    return out;
}

bool GnomeWorkspace::exists(const std::string& path) {
    std::error_code ec;
    // The error_code form makes a failing check return false instead of throwing; an empty path is
    // false.
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::optional<std::string> GnomeWorkspace::applicationPath(const std::string& id) {
    entries_.refreshIfStale();
    auto entry = entries_.find(id);
    if (!entry) return std::nullopt;
    return entry->path;
}

void GnomeWorkspace::open(const std::string& path, std::function<void()> done) {
    // launched_ maps a started pid to its entry id. The callback erases the pid when the process
    // is collected.
    if (auto started = launchAndCollect(path, entries_, main_, [this](pid_t pid) { launched_.erase(pid); }))
        launched_[started->pid] = started->id;
    // done is posted to the main queue whether or not the launch succeeded.
    main_.async(done);
}

void GnomeWorkspace::terminate(const RunningApplication& app) {
    // Only a process that is an application of the list: never ourselves or pid 1.
    if (app.pid <= 1 || app.pid == getpid()) return;
    // SIGTERM goes only to a pid that is currently a windowed application on the accessibility
    // bus.
    for (const AccessibleApp& a : accessibleApps())
        if (a.pid == app.pid) kill(app.pid, SIGTERM);
}

std::optional<IconImage> GnomeWorkspace::icon(const std::string& path, int size) {
    auto entry = DesktopEntry::load(path);
    // Empty when the entry cannot be loaded, names no icon, or the theme has no file for it.
    if (!entry || entry->icon.empty()) return std::nullopt;
    auto file = theme_.find(entry->icon, size);
    if (!file) return std::nullopt;
    return IconTheme::render(*file, size);
}

} // namespace hb
