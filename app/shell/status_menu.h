// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace halvek {

enum class MenuCommand { none, downloadUpdate, showPairing, showSettings, restart, showLog, quit };

// One entry of the status menu; titles are already localised.
struct MenuEntry {
    bool separator = false;
    std::string title;
    bool enabled = true;
    MenuCommand command = MenuCommand::none;
    std::string key;   // shortcut letter, with the platform's command modifier
    std::string icon;  // a symbol name ("arrow.down.circle"), empty for none
    bool operator==(const MenuEntry&) const = default;

    static MenuEntry line() { return {.separator = true}; }
    static MenuEntry label(std::string title) { return {.title = std::move(title), .enabled = false}; }
};

// Breaks a text at spaces into lines that stay below 47 characters (counted in characters,
// not bytes); a single longer word keeps its own line.
std::vector<std::string> wrapHeader(const std::string& text);

} // namespace halvek
