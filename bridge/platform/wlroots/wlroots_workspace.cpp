// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_workspace.h"

#include "platform/linux/entry_launch.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

#include <wayland-client.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace hb {

namespace {


using Toplevel = WlrootsWorkspace::Toplevel;

const zwlr_foreign_toplevel_handle_v1_listener toplevelListener = {
    [](void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) { static_cast<Toplevel*>(data)->title = title; },
    [](void* data, zwlr_foreign_toplevel_handle_v1*, const char* id) { static_cast<Toplevel*>(data)->appId = id; },
    [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
        bool activated = false;
        for (auto* s = static_cast<uint32_t*>(states->data);
             reinterpret_cast<char*>(s) < static_cast<char*>(states->data) + states->size; ++s)
            activated = activated || *s == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        static_cast<Toplevel*>(data)->activated = activated;
    },
    [](void*, zwlr_foreign_toplevel_handle_v1*) {},
    [](void* data, zwlr_foreign_toplevel_handle_v1*) { static_cast<Toplevel*>(data)->closed = true; },
    [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
};

} // namespace

WlrootsWorkspace::WlrootsWorkspace(WaylandConnection& connection, Queue& main, const Environment& env,
                                   std::optional<SwayIpc> sway)
    : connection_(connection), main_(main), sway_(std::move(sway)), entries_(env), theme_(entries_.dataDirs(), {}) {
    if (!connection_.toplevels()) return;
    static const zwlr_foreign_toplevel_manager_v1_listener managerListener = {
        [](void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* object) {
            auto* self = static_cast<WlrootsWorkspace*>(data);
            auto t = std::make_unique<Toplevel>();
            t->object = object;
            zwlr_foreign_toplevel_handle_v1_add_listener(object, &toplevelListener, t.get());
            self->toplevels_.push_back(std::move(t));
        },
        [](void*, zwlr_foreign_toplevel_manager_v1*) {},
    };
    zwlr_foreign_toplevel_manager_v1_add_listener(connection_.toplevels(), &managerListener, this);
    connection_.roundtrip();
}

WlrootsWorkspace::~WlrootsWorkspace() {
    for (auto& t : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(t->object);
}

std::vector<InstalledApplication> WlrootsWorkspace::installedApplications() {
    entries_.refreshIfStale();
    return entries_.listed();
}

InstalledApplication WlrootsWorkspace::fileManager() {
    entries_.refreshIfStale();
    auto entry = entries_.fileManager();
    if (!entry) return {};
    return {entry->id, entry->name, entry->path};
}

std::optional<DesktopEntry> WlrootsWorkspace::entryFor(const std::string& appId) {
    if (appId.empty()) return std::nullopt;
    if (auto e = entries_.find(appId + ".desktop")) return e;
    return entries_.forWindowClass({appId});
}

std::vector<RunningApplication> WlrootsWorkspace::runningApplications() {
    entries_.refreshIfStale();
    connection_.dispatchPending();
    std::erase_if(toplevels_, [](const auto& t) {
        if (!t->closed) return false;
        zwlr_foreign_toplevel_handle_v1_destroy(t->object);
        return true;
    });
    std::vector<RunningApplication> out;
    std::vector<std::string> seen;
    for (auto& t : toplevels_) {
        auto known = std::find(seen.begin(), seen.end(), t->appId);
        if (known != seen.end()) {
            out[size_t(known - seen.begin())].active |= t->activated;
            continue;
        }
        seen.push_back(t->appId);
        RunningApplication app;
        app.pid = 0;
        app.active = t->activated;
        if (auto e = entryFor(t->appId)) {
            app.id = e->id;
            app.path = e->path;
            if (!e->name.empty()) app.name = e->name;
            app.regular = !e->noDisplay;
        } else if (!t->appId.empty()) {
            app.id = t->appId;
            app.name = t->title.empty() ? t->appId : t->title;
        }
        out.push_back(std::move(app));
    }
    return out;
}

std::string WlrootsWorkspace::appIdOf(const RunningApplication& app) {
    for (auto& t : toplevels_) {
        if (t->closed) continue;
        auto e = entryFor(t->appId);
        std::optional<std::string> id = e ? std::optional<std::string>(e->id)
                                          : (t->appId.empty() ? std::nullopt : std::optional<std::string>(t->appId));
        if (id == app.id) return t->appId;
    }
    return {};
}

bool WlrootsWorkspace::exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::optional<std::string> WlrootsWorkspace::applicationPath(const std::string& id) {
    entries_.refreshIfStale();
    auto entry = entries_.find(id);
    if (!entry) return std::nullopt;
    return entry->path;
}

void WlrootsWorkspace::open(const std::string& path, std::function<void()> done) {
    launchAndCollect(path, entries_, main_);
    main_.async(done);
}

void WlrootsWorkspace::terminate(const RunningApplication& app) {
    connection_.dispatchPending();
    std::string appId = appIdOf(app);
    for (auto& t : toplevels_)
        if (!t->closed && t->appId == appId) zwlr_foreign_toplevel_handle_v1_close(t->object);
    connection_.flush();
}

void WlrootsWorkspace::hide(const RunningApplication& app) {
    connection_.dispatchPending();
    std::string appId = appIdOf(app);
    if (appId.empty()) return;
    for (auto& t : toplevels_)
        if (!t->closed && t->appId == appId) zwlr_foreign_toplevel_handle_v1_set_minimized(t->object);
    connection_.flush();
    if (sway_)
        for (int64_t id : sway_->windowsOf(appId)) sway_->command("[con_id=" + std::to_string(id) + "] move scratchpad");
}

std::optional<IconImage> WlrootsWorkspace::icon(const std::string& path, int size) {
    auto entry = DesktopEntry::load(path);
    if (!entry || entry->icon.empty()) return std::nullopt;
    auto file = theme_.find(entry->icon, size);
    if (!file) return std::nullopt;
    return IconTheme::render(*file, size);
}

} // namespace hb
