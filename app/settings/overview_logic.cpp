// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/overview_logic.h"

#include "notify/text.h"

namespace halvek {

OverviewHeader overviewHeader(const std::string& problem, bool running, const std::optional<HostState>& state) {
    OverviewHeader header;
    header.warning = !problem.empty();
    if (!problem.empty()) header.symbol = "exclamationmark.triangle.fill";
    else if (!running) header.symbol = "hourglass";

    if (!problem.empty()) header.title = L("Needs Attention");
    else if (running) header.title = L("Halvek Is Running");
    else header.title = L("Starting…");

    if (!problem.empty()) header.subtitle = L(problem);
    else if (!state) header.subtitle = L("Reachable on this Wi-Fi");
    else if (!state->remote.on) header.subtitle = L("Reachable on this Wi-Fi only");
    else if (state->remote.online != 0) header.subtitle = L("Reachable on this Wi-Fi and over the internet");
    else
        header.subtitle = L("Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now.");
    return header;
}

bool permissionsInOrder(const HostState& state) { return state.permissions.ax && state.permissions.screen; }

}  // namespace halvek
