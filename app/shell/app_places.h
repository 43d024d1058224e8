// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/app.h"

namespace halvek {

// Where this run keeps its things on Linux: the bundle around `executable`, the log in
// the state folder ($XDG_STATE_HOME, else ~/.local/state) as "Ostrane.log", the server's
// data under the data folder ($XDG_DATA_HOME, else ~/.local/share).
AppPlaces appPlaces(const std::string& executable, const Environment& environment);

// $XDG_CONFIG_HOME, else ~/.config.
std::string configHome(const Environment& environment);
// $XDG_STATE_HOME, else ~/.local/state: where the log lies.
std::string stateHome(const Environment& environment);

} // namespace halvek
