// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workspace.h"

#include <map>
#include <set>
#include <vector>

namespace hb {

// An in-memory workspace that tests fill in and read back. Opening completes only when
// the test calls finishOpens(), as a real launch takes its time.
class SimWorkspace final : public Workspace {
public:
    InstalledApplication finder{"com.apple.finder", "Finder", "/System/Library/CoreServices/Finder.app"};
    nlohmann::json kept = nlohmann::json::array();
    std::vector<RunningApplication> running;
    std::set<std::string> files;                 // paths that exist
    std::map<std::string, std::string> installed; // identifier -> path
    std::map<std::string, uint32_t> iconColours;  // path -> 0xRRGGBBAA; others have no icon

    std::vector<std::string> opened;
    std::vector<int32_t> terminated;
    std::vector<int32_t> hidden;
    std::vector<int> iconSizes; // every size asked for

    // Completes every launch under way, in order.
    void finishOpens();
    // Adds a Dock item in the preference shape.
    void keep(const std::string& id, const std::string& label, const std::string& url);

    InstalledApplication fileManager() override { return finder; }
    nlohmann::json keptApplications() override { return kept; }
    std::vector<RunningApplication> runningApplications() override { return running; }
    std::vector<InstalledApplication> all;       // what installedApplications() gives
    std::vector<InstalledApplication> installedApplications() override { return all; }
    bool exists(const std::string& path) override { return files.count(path) != 0; }
    std::optional<std::string> applicationPath(const std::string& id) override;
    void open(const std::string& path, std::function<void()> done) override;
    void terminate(const RunningApplication& app) override { terminated.push_back(app.pid); }
    void hide(const RunningApplication& app) override { hidden.push_back(app.pid); }
    std::optional<IconImage> icon(const std::string& path, int size) override;

private:
    std::vector<std::function<void()>> launching_;
};

} // namespace hb
