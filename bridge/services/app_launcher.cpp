// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/app_launcher.h"

#include "services/icon_png.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace hb {

namespace {
constexpr int inlineIconSize = 96;
constexpr double relistAfterOpen = 0.4;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        int hi = 0, lo = 0;
        if (s[i] == '%' && i + 2 < s.size() && (hi = hexValue(s[i + 1])) >= 0 && (lo = hexValue(s[i + 2])) >= 0) {
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The file path of a URL string; nothing when the string is not a URL. URLs of other
// schemes than "file" have no file path (an empty one).
std::optional<std::string> filePathOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "file") return std::string();
    std::string rest = url.substr(colon + 1);
    if (rest.rfind("//", 0) == 0) {
        size_t slash = rest.find('/', 2);
        std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost") return std::string();
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    rest = percentDecoded(rest.substr(0, rest.find_first_of("?#")));
    // A bundle's URL ends in a slash; its path does not.
    while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
    return rest;
}

// "/Applications/Safari.app/" -> "Safari"
std::string baseName(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string last = path.substr(path.find_last_of('/') + 1);
    size_t dot = last.rfind('.');
    if (dot != std::string::npos && dot > 0) last.erase(dot);
    return last;
}

const std::string* stringAt(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}
} // namespace

void AppLauncher::listApps(const std::set<std::string>& have, int px) {
    struct Entry {
        std::string name;
        std::string path;
        bool running = false;
        bool active = false;
    };
    std::vector<std::string> order;
    std::map<std::string, Entry> entries;
    auto add = [&](const std::string& id, std::string name, std::string path) {
        order.push_back(id);
        entries[id] = Entry{std::move(name), std::move(path)};
    };

    InstalledApplication finder = workspace_.fileManager();
    if (!finder.id.empty() && workspace_.exists(finder.path)) add(finder.id, finder.name, finder.path);

    nlohmann::json kept = workspace_.keptApplications();
    bool dictionaries = kept.is_array() && std::all_of(kept.begin(), kept.end(), [](auto& i) { return i.is_object(); });
    if (dictionaries) {
        for (const auto& item : kept) {
            auto tile = item.find("tile-data");
            if (tile == item.end() || !tile->is_object()) continue;
            const std::string* id = stringAt(*tile, "bundle-identifier");
            auto file = tile->find("file-data");
            if (!id || file == tile->end() || !file->is_object()) continue;
            const std::string* url = stringAt(*file, "_CFURLString");
            if (!url) continue;
            auto path = filePathOf(*url);
            if (!path) continue;
            const std::string* label = stringAt(*tile, "file-label");
            if (entries.count(*id) || !workspace_.exists(*path)) continue;
            add(*id, label ? *label : baseName(*path), *path);
        }
    }

    for (const RunningApplication& app : workspace_.runningApplications()) {
        if (!app.regular || !app.id || !app.path) continue;
        if (!entries.count(*app.id) && workspace_.exists(*app.path))
            add(*app.id, app.name ? *app.name : baseName(*app.path), *app.path);
        auto it = entries.find(*app.id);
        if (it == entries.end()) continue;
        it->second.running = true;
        // Two instances of one application: either in front makes it the active one.
        it->second.active = it->second.active || app.active;
    }

    bool noIcons = have.count("*") != 0;
    auto pending = std::make_shared<Pending>();
    nlohmann::json list = nlohmann::json::array();
    for (const std::string& id : order) {
        const Entry& e = entries[id];
        nlohmann::json entry = {{"id", id}, {"name", e.name}, {"running", e.running}, {"active", e.active}};
        if (!noIcons && !have.count(id)) {
            if (px == 0) entry["icon"] = iconPNG(e.path, inlineIconSize);
            else pending->emplace_back(id, e.path);
        }
        list.push_back(std::move(entry));
    }

    nlohmann::json message = {{"t", "apps"}, {"list", std::move(list)}};
    if (px > 0) message["later"] = true;
    out_.emitJSON(message);
    if (!pending->empty()) sendIcon(pending, 0, px);
}

void AppLauncher::listInstalled(const std::set<std::string>& have, int px) {
    std::set<std::string> running;
    for (const RunningApplication& app : workspace_.runningApplications())
        if (app.regular && app.id) running.insert(*app.id);
    bool noIcons = have.count("*") != 0;
    auto pending = std::make_shared<Pending>();
    nlohmann::json list = nlohmann::json::array();
    for (const InstalledApplication& app : workspace_.installedApplications()) {
        nlohmann::json entry = {{"id", app.id}, {"name", app.name}, {"running", running.count(app.id) != 0}};
        if (!noIcons && !have.count(app.id)) {
            if (px == 0) entry["icon"] = iconPNG(app.path, inlineIconSize);
            else pending->emplace_back(app.id, app.path);
        }
        list.push_back(std::move(entry));
    }
    nlohmann::json message = {{"t", "allapps"}, {"list", std::move(list)}};
    if (px > 0) message["later"] = true;
    out_.emitJSON(message);
    if (!pending->empty()) sendIcon(pending, 0, px);
}

void AppLauncher::sendIcon(std::shared_ptr<const Pending> pending, size_t index, int px) {
    const auto& [id, path] = (*pending)[index];
    std::string icon = iconPNG(path, px);
    if (!icon.empty()) out_.emitJSON({{"t", "appicon"}, {"id", id}, {"icon", icon}});
    // One icon per job, so commands still run while a long list is drawn.
    if (index + 1 < pending->size()) main_.async([this, pending, index, px] { sendIcon(pending, index + 1, px); });
}

std::string AppLauncher::iconPNG(const std::string& path, int size) {
    auto image = workspace_.icon(path, size);
    if (!image || image->width != size || image->height != size) return "";
    auto png = encodePNG(*image);
    return png ? base64(*png) : "";
}

std::optional<RunningApplication> AppLauncher::runningApp(const std::string& id) {
    for (RunningApplication& app : workspace_.runningApplications())
        if (app.id && *app.id == id) return app;
    return std::nullopt;
}

void AppLauncher::openApp(const std::string& id) {
    auto path = workspace_.applicationPath(id);
    if (!path) return;
    workspace_.open(*path, [this] { main_.after(relistAfterOpen, [this] { listApps({"*"}, 0); }); });
}

void AppLauncher::quitApp(const std::string& id) {
    // Quitting acts on the application: every running instance of it is asked to close.
    for (const RunningApplication& app : workspace_.runningApplications())
        if (app.id && *app.id == id) workspace_.terminate(app);
}

void AppLauncher::hideApp(const std::string& id) {
    if (auto app = runningApp(id)) workspace_.hide(*app);
}

} // namespace hb
