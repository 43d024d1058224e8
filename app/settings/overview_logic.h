// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <optional>
#include <string>

namespace halvek {

// The overview's status header.
struct OverviewHeader {
    std::string symbol;  // the tile's symbol; empty: the application's own icon
    bool warning;        // orange tile (a problem), else gray
    std::string title;
    std::string subtitle;
};
OverviewHeader overviewHeader(const std::string& problem, bool running, const std::optional<HostState>& state);

// Both permissions granted, as the server reports them.
bool permissionsInOrder(const HostState& state);

}  // namespace halvek
