// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/sway_workspaces.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace hb {

namespace {

struct Workspace {
    std::string name;
    std::string output;
    // -1 when the reply gives no number, which is the case for named workspaces.
    int num = -1;
    bool focused = false;
};

std::vector<Workspace> listWorkspaces(SwayIpc& sway) {
    std::vector<Workspace> list;
    auto reply = sway.workspaces();
    if (!reply) return list;
    auto json = nlohmann::json::parse(*reply, nullptr, false);
    if (!json.is_array()) return list;
    for (auto& w : json) {
        if (!w.is_object() || !w.contains("name") || !w["name"].is_string()) continue;
        list.push_back({w["name"], w.value("output", ""), w.value("num", -1), w.value("focused", false)});
    }
    return list;
}

// A name as one argument of a sway command.
std::string swayArgument(const std::string& name) {
    // Wraps the name in double quotes and escapes quotes and backslashes. For example, a"b becomes
    // "a\"b".
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool swayAccepted(const std::optional<std::string>& reply) {
    if (!reply) return false;
    auto json = nlohmann::json::parse(*reply, nullptr, false);
    // An empty reply array counts as a refusal. Every entry must carry a true "success".
    if (!json.is_array() || json.empty()) return false;
    for (auto& r : json)
        if (!r.is_object() || !r.value("success", false)) return false;
    return true;
}

// For example, HEADLESS-1 becomes "HEADLESS-1 (off)".
std::string parkedWorkspaceName(const std::string& output) { return output + " (off)"; }

bool evacuateOutput(SwayIpc& sway, const std::string& output, const std::string& home) {
    auto before = listWorkspaces(sway);
    std::string focused;
    bool focusHere = false;
    for (auto& w : before)
        if (w.focused) focused = w.name, focusHere = w.output == output;
    bool ok = true;
    for (auto& w : before) {
        // The parked workspace stays where it is.
        if (w.output != output || w.name == parkedWorkspaceName(output)) continue;
        // sway moves the focused workspace only: focus it, then send it home.
        ok = swayAccepted(sway.command("workspace --no-auto-back-and-forth " + swayArgument(w.name) +
                                       "; move workspace to output " + swayArgument(home))) && ok;
    }
    // Focus returns only to a workspace that was elsewhere. Otherwise it stays on the workspace
    // moved last, which is now on `home`.
    if (!focused.empty() && !focusHere)
        ok = swayAccepted(sway.command("workspace --no-auto-back-and-forth " + swayArgument(focused))) && ok;
    // The list is read again because sway creates a new workspace on the emptied output. That
    // workspace takes the parked name.
    for (auto& w : listWorkspaces(sway))
        if (w.output == output && w.name != parkedWorkspaceName(output))
            ok = swayAccepted(sway.command("rename workspace " + swayArgument(w.name) + " to " +
                                           swayArgument(parkedWorkspaceName(output)))) && ok;
    return ok;
}

bool reviveOutput(SwayIpc& sway, const std::string& output) {
    auto list = listWorkspaces(sway);
    std::set<int> taken;
    bool parked = false;
    for (auto& w : list) {
        // The -1 entries of named workspaces are harmless, since the search starts at 1.
        taken.insert(w.num);
        parked = parked || (w.output == output && w.name == parkedWorkspaceName(output));
    }
    // With no parked workspace there is nothing to rename, and the result is success.
    if (!parked) return true;
    int free = 1;
    while (taken.count(free)) ++free;
    return swayAccepted(sway.command("rename workspace " + swayArgument(parkedWorkspaceName(output)) + " to " +
                                     std::to_string(free)));
}

} // namespace hb
