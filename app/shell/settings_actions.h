// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace halvek {

// What the settings window may ask of the application; the panes call these and never do
// these things themselves. Filled in by App; each holds App weakly and does nothing once
// it is gone. Main thread only.
struct SettingsActions {
    std::function<void()> connectTablet = [] {};   // show the window on the Connect pane
    std::function<void()> restartServer = [] {};
    std::function<void()> showLog = [] {};
    std::function<bool()> loginEnabled = [] { return false; };
    std::function<void()> toggleLogin = [] {};     // reports its own failure
    std::function<bool()> dockShown = [] { return true; };  // taskbar presence on Linux
    std::function<void(bool)> setDock = [](bool) {};
    std::function<void()> restartApp = [] {};
};

} // namespace halvek
