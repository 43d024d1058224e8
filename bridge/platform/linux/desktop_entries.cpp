// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop_entries.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace hb {

namespace fs = std::filesystem;

namespace {
std::vector<std::string> pathList(const std::optional<std::string>& value, const std::string& fallback) {
    std::string s = value && !value->empty() ? *value : fallback;
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ':'))
        if (!item.empty() && item[0] == '/') out.push_back(item);
    return out;
}

// The default application for `mime` in one mimeapps.list, in order of its entries.
std::vector<std::string> defaultsIn(const std::string& file, const std::string& mime) {
    std::ifstream in(file);
    std::string line;
    bool inDefaults = false;
    std::vector<std::string> out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inDefaults = line == "[Default Applications]";
            continue;
        }
        if (!inDefaults || line.rfind(mime + "=", 0) != 0) continue;
        std::stringstream ids(line.substr(mime.size() + 1));
        std::string id;
        while (std::getline(ids, id, ';'))
            if (!id.empty()) out.push_back(id);
    }
    return out;
}

std::string fileURL(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string("/-._~").find(char(c)) != std::string::npos) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace

DesktopEntries::DesktopEntries(const Environment& env) {
    std::string home = env.get("HOME").value_or("");
    dataDirs_ = pathList(env.get("XDG_DATA_HOME"), home.empty() ? "" : home + "/.local/share");
    for (auto& d : pathList(env.get("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) dataDirs_.push_back(d);
    configDirs_ = pathList(env.get("XDG_CONFIG_HOME"), home.empty() ? "" : home + "/.config");
    for (auto& d : pathList(env.get("XDG_CONFIG_DIRS"), "/etc/xdg")) configDirs_.push_back(d);
    desktops_ = env.get("XDG_CURRENT_DESKTOP").value_or("");
    path_ = pathList(env.get("PATH"), "/usr/local/bin:/usr/bin:/bin");
    refresh();
}

std::optional<DesktopEntry> DesktopEntries::forWindowClass(const std::vector<std::string>& names) const {
    auto lower = [](std::string t) {
        for (auto& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    auto named = [&](auto matches) {
        std::vector<DesktopEntry> found;
        for (const DesktopEntry& e : entries_)
            if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return !n.empty() && matches(e, n); }))
                found.push_back(e);
        return best(found);
    };
    if (auto e = named([](const DesktopEntry& e, const std::string& n) { return e.startupWMClass == n; })) return e;
    return named([&](const DesktopEntry& e, const std::string& n) {
        return lower(e.id.substr(0, e.id.size() - (e.id.size() > 8 && e.id.ends_with(".desktop") ? 8 : 0))) == lower(n);
    });
}

std::optional<DesktopEntry> DesktopEntries::best(const std::vector<DesktopEntry>& candidates) {
    const DesktopEntry* chosen = nullptr;
    auto rank = [](const DesktopEntry& e) { return (e.noDisplay ? 2 : 0) + (e.startsPlainly() ? 0 : 1); };
    for (const DesktopEntry& e : candidates)
        if (!chosen || rank(e) < rank(*chosen)) chosen = &e;
    if (!chosen) return std::nullopt;
    return *chosen;
}

std::vector<InstalledApplication> DesktopEntries::listed() const {
    std::vector<InstalledApplication> apps;
    for (const DesktopEntry& e : entries_)
        if (!e.noDisplay && !e.name.empty()) apps.push_back({e.id, e.name, e.path});
    auto key = [](const std::string& name) {
        std::string k = name;
        for (auto& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    std::stable_sort(apps.begin(), apps.end(), [&](const auto& a, const auto& b) { return key(a.name) < key(b.name); });
    return apps;
}

void DesktopEntries::refreshIfStale() {
    if (std::chrono::steady_clock::now() - refreshed_ >= std::chrono::seconds(2)) refresh();
}

void DesktopEntries::refresh() {
    refreshed_ = std::chrono::steady_clock::now();
    entries_.clear();
    std::set<std::string> seen;
    for (const std::string& dir : dataDirs_) {
        fs::path apps = fs::path(dir) / "applications";
        std::error_code ec;
        if (!fs::is_directory(apps, ec)) continue;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(apps, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".desktop" && it->is_regular_file(ec)) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string id = file.lexically_relative(apps).string();
            std::replace(id.begin(), id.end(), '/', '-');
            // The first folder decides, also when its entry hides the application.
            if (!seen.insert(id).second) continue;
            auto entry = DesktopEntry::load(file.string());
            if (!entry || entry->type != "Application" || entry->hidden) continue;
            // TryExec names the program that must be there for the entry to count.
            if (!entry->tryExec.empty() && !findProgram(entry->tryExec)) continue;
            entry->id = id;
            entries_.push_back(std::move(*entry));
        }
    }
}

std::optional<std::string> DesktopEntries::findProgram(const std::string& program) const {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? std::optional<std::string>(program) : std::nullopt;
    for (const std::string& dir : path_) {
        std::string candidate = dir + "/" + program;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::find(const std::string& id) const {
    for (const DesktopEntry& e : entries_)
        if (e.id == id) return e;
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::atPath(const std::string& path) const {
    for (const DesktopEntry& e : entries_)
        if (e.path == path) return e;
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntries::fileManager() const {
    const std::string mime = "inode/directory";
    std::vector<std::string> lists;
    std::vector<std::string> names;
    std::stringstream desktops(desktops_);
    std::string desktop;
    while (std::getline(desktops, desktop, ':')) {
        std::transform(desktop.begin(), desktop.end(), desktop.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!desktop.empty()) names.push_back(desktop + "-mimeapps.list");
    }
    names.push_back("mimeapps.list");
    for (auto& dir : configDirs_)
        for (auto& name : names) lists.push_back(dir + "/" + name);
    for (auto& dir : dataDirs_)
        for (auto& name : names) lists.push_back(dir + "/applications/" + name);
    for (const std::string& list : lists)
        for (const std::string& id : defaultsIn(list, mime))
            if (auto e = find(id)) return e;
    for (const DesktopEntry& e : entries_)
        if (std::find(e.mimeTypes.begin(), e.mimeTypes.end(), mime) != e.mimeTypes.end()) return e;
    return std::nullopt;
}

nlohmann::json DesktopEntries::dockItems(const std::vector<std::string>& favourites) const {
    nlohmann::json items = nlohmann::json::array();
    for (const std::string& id : favourites) {
        auto entry = find(id);
        if (!entry) continue;
        items.push_back({{"tile-data",
                          {{"bundle-identifier", id},
                           {"file-label", entry->name},
                           {"file-data", {{"_CFURLString", fileURL(entry->path)}}}}}});
    }
    return items;
}

} // namespace hb
