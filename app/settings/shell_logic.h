// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"
#include "shell/pane.h"

#include <optional>
#include <string>

namespace halvek {

// The one-line server status at the foot of the sidebar.
enum class StatusDot { orange, green, secondary, gray };
struct StatusLine {
    std::string text;  // looked up
    StatusDot dot;
};
StatusLine statusLine(const std::string& problem, bool running, const std::optional<HostState>& state);

// The first state decides, once, whether the setup is shown: true while a permission is
// missing. A decided value and an absent state leave `setup` as it is.
std::optional<bool> decidedSetup(const std::optional<bool>& setup, const std::optional<HostState>& state);

// Without a state every pane but General shows the "Starting…" placeholder.
bool showsPlaceholder(const std::optional<HostState>& state, Pane pane);

}  // namespace halvek
