// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace halvek {

// The settings window's panes, in sidebar order. The id is the case name.
enum class Pane { overview, connect, tablets, access, screen, permissions, general };

inline constexpr Pane allPanes[] = {Pane::overview, Pane::connect,     Pane::tablets, Pane::access,
                                    Pane::screen,   Pane::permissions, Pane::general};

std::string paneId(Pane pane);
std::optional<Pane> paneFromId(const std::string& id);
// The English title; show it through L.
std::string paneTitle(Pane pane);

} // namespace halvek
