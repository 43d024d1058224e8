// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/shell_logic.h"

#include "notify/text.h"

namespace halvek {

StatusLine statusLine(const std::string& problem, bool running, const std::optional<HostState>& state) {
    if (!problem.empty()) return {L("Needs attention"), StatusDot::orange};
    if (running) {
        const size_t count = state ? state->clients.size() : 0;
        if (count == 1) return {L("1 device connected"), StatusDot::green};
        if (count > 1) return {L("%d devices connected", int64_t(count)), StatusDot::green};
        return {L("Running"), StatusDot::secondary};
    }
    return {L("Starting…"), StatusDot::gray};
}

std::optional<bool> decidedSetup(const std::optional<bool>& setup, const std::optional<HostState>& state) {
    // Permissions the server does not know yet decide nothing: they read as missing.
    if (setup || !state || !state->permissions.known) return setup;
    return !(state->permissions.ax && state->permissions.screen);
}

bool showsPlaceholder(const std::optional<HostState>& state, Pane pane) {
    return !state && pane != Pane::general;
}

}  // namespace halvek
