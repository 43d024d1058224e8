// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/workspace.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/queue.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hb {

// The applications a device can show as a launcher: the file manager, the kept
// applications, then the other running ones; opening, ending and hiding them.
// Main thread only.
class AppLauncher final : public AppControl {
public:
    AppLauncher(Workspace& workspace, Emitter& out, Queue& main) : workspace_(workspace), out_(out), main_(main) {}

    // `have`: identifiers whose icons the device holds ("*": no icons at all).
    // `px` 0: icons inline at 96 pixels; 64 to 256: icons follow one by one at that size.
    void listApps(const std::set<std::string>& have, int px) override;
    // {"t": "allapps", "list": [{"id", "name", "running"}]}: every installed application,
    // by name, with icons as listApps gives them.
    void listInstalled(const std::set<std::string>& have, int px) override;
    void openApp(const std::string& id) override;
    void quitApp(const std::string& id) override;
    void hideApp(const std::string& id) override;

    std::optional<RunningApplication> runningApp(const std::string& id);
    // Base64 PNG of the icon at `path`, `size` pixels square; empty when it cannot be drawn.
    std::string iconPNG(const std::string& path, int size = 96);

private:
    using Pending = std::vector<std::pair<std::string, std::string>>; // identifier, path
    void sendIcon(std::shared_ptr<const Pending> pending, size_t index, int px);

    Workspace& workspace_;
    Emitter& out_;
    Queue& main_;
};

} // namespace hb
