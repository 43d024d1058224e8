// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/brand.h"
#include "shell/pane.h"

#include <optional>
#include <string>
#include <vector>

namespace halvek {

// How a pane appears in the sidebar: its symbol and tile colour.
std::string paneIcon(Pane pane);
SystemColor paneColor(Pane pane);

// Where the window starts, read from the process arguments: the first "--pane=" that
// names a pane (else overview); the setup forced by any argument beginning with "--setup";
// `fresh` when one argument is exactly "--setup-fresh".
struct NavStart {
    Pane pane = Pane::overview;
    std::optional<bool> setup;
    bool fresh = false;
};
NavStart navStartFromArguments(const std::vector<std::string>& arguments);

}  // namespace halvek
