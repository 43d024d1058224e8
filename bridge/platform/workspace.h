// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// A running application as the workspace reports it.
struct RunningApplication {
    int32_t pid = 0;
    std::optional<std::string> id;   // the application's identifier
    std::optional<std::string> path; // where the application is installed
    std::optional<std::string> name; // its display name
    bool regular = true;             // an ordinary application, not an accessory or background one
    bool active = false;             // the frontmost application
};

// An installed application.
struct InstalledApplication {
    std::string id;
    std::string name;
    std::string path;
};

// A square picture: rows top to bottom, 4 bytes per pixel (red, green, blue, alpha, not premultiplied).
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The workspace: installed and running applications, opening, ending and hiding them,
// and their icons. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The file manager, listed first.
    virtual InstalledApplication fileManager() = 0;
    // The applications kept in the Dock, as its preference items: an array of
    // {"tile-data": {"bundle-identifier": id, "file-label": name, "file-data": {"_CFURLString": url}}}.
    // Whatever is missing or malformed is for the caller to skip.
    virtual nlohmann::json keptApplications() = 0;
    // In the workspace's order.
    virtual std::vector<RunningApplication> runningApplications() = 0;
    // Every application a person may start, by name; none where the workspace cannot say.
    virtual std::vector<InstalledApplication> installedApplications() { return {}; }
    virtual bool exists(const std::string& path) = 0;
    // Where the application with this identifier is installed, if anywhere.
    virtual std::optional<std::string> applicationPath(const std::string& id) = 0;
    // Starts the application at `path`; `done` runs later on the main thread, once the
    // launch completed, whether or not it succeeded.
    virtual void open(const std::string& path, std::function<void()> done) = 0;
    virtual void terminate(const RunningApplication& app) = 0;
    virtual void hide(const RunningApplication& app) = 0;
    // The icon of the file or application at `path`, drawn to fill size × size pixels.
    virtual std::optional<IconImage> icon(const std::string& path, int size) = 0;
};

} // namespace hb
