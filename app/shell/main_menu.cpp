// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_menu.h"

namespace halvek {

// Builds a fresh menu on each call: the application menu (empty title) first, then Edit and
// Window. Each item's key is a single letter or a comma.
std::vector<MainMenu> mainMenu() {
    // One separator value reused three times. Its other fields keep their defaults, so its command
    // reads as about.
    MainMenuItem line{.separator = true};
    return {
        {"",
         {{false, "About Halvek", MainCommand::about, ""},
          line,
          {false, "Settings…", MainCommand::showSettings, ","},
          {false, "Connect a Device…", MainCommand::showPairing, "n"},
          line,
          {false, "Hide Halvek", MainCommand::hide, "h"},
          line,
          {false, "Quit Halvek", MainCommand::quit, "q"}}},
        {"Edit",
         {{false, "Cut", MainCommand::cut, "x"},
          {false, "Copy", MainCommand::copy, "c"},
          {false, "Paste", MainCommand::paste, "v"},
          {false, "Select All", MainCommand::selectAll, "a"}}},
        {"Window", {{false, "Minimize", MainCommand::minimize, "m"}, {false, "Close", MainCommand::close, "w"}}},
    };
}

} // namespace halvek
