// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/pane.h"

namespace halvek {

// Returns the enum case name as the id. paneFromId relies on every pane having a distinct id.
std::string paneId(Pane pane) {
    switch (pane) {
    case Pane::overview: return "overview";
    case Pane::connect: return "connect";
    case Pane::tablets: return "tablets";
    case Pane::access: return "access";
    case Pane::screen: return "screen";
    case Pane::permissions: return "permissions";
    case Pane::general: return "general";
    }
    // Reached only for a value outside the listed cases, such as one cast from an integer. It
    // falls back to the first pane.
    return "overview";
}

// Linear search over allPanes that compares ids. "tablets" gives Pane::tablets; an unknown or
// differently cased id such as "Tablets" gives nullopt.
std::optional<Pane> paneFromId(const std::string& id) {
    for (Pane pane : allPanes)
        if (paneId(pane) == id) return pane;
    return std::nullopt;
}

std::string paneTitle(Pane pane) {
    switch (pane) {
    case Pane::overview: return "Overview";
    case Pane::connect: return "Connect a Device";
    case Pane::tablets: return "Devices";
    case Pane::access: return "Access";
    case Pane::screen: return "Screen and Sleep";
    case Pane::permissions: return "Permissions";
    case Pane::general: return "General";
    }
    return "Overview";
}

} // namespace halvek
