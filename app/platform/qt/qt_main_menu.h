// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QMenuBar;
class QWidget;

namespace halvek {

// Puts the application's main menu on a window's menu bar: the application menu (About,
// Settings…, Connect a Device…, Hide, Quit), Edit and Window. Titles go through L; keys
// use Ctrl. Editing acts on the focused widget, Window on `window`.
struct MainMenuHandlers {
    std::function<void()> showSettings;
    std::function<void()> showPairing;
    std::function<void()> quit;
};

void installMainMenu(QMenuBar& bar, QWidget& window, MainMenuHandlers handlers);

} // namespace halvek
