#pragma once

#include "settings/brand.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// The seven panes of the settings window, in the order of the sidebar.
enum class Pane { overview, connect, tablets, access, screen, permissions, general };

constexpr std::array<Pane, 7> allPanes{Pane::overview, Pane::connect, Pane::tablets, Pane::access,
                                       Pane::screen, Pane::permissions, Pane::general};

// The pane's id ("overview", "connect", ...), also the value of "--pane=".
std::string paneId(Pane pane);
std::optional<Pane> paneFromId(const std::string& id);
// English title; look it up with L where it is shown.
std::string paneTitle(Pane pane);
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
