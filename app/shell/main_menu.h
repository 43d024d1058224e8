// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace halvek {

// The application's main menu, shown on the settings window's menu bar. Titles are
// English (show them through L); keys go with the platform's command modifier.
enum class MainCommand {
    about, showSettings, showPairing, hide, quit, cut, copy, paste, selectAll, minimize, close
};

struct MainMenuItem {
    bool separator = false;
    std::string title;
    MainCommand command = MainCommand::about;
    std::string key;
};

struct MainMenu {
    std::string title;  // empty for the application menu
    std::vector<MainMenuItem> items;
};

std::vector<MainMenu> mainMenu();

} // namespace halvek
