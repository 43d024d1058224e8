// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace halvek {

// How the status item looks: the drawn two-screen icon or the warning symbol, dimmed
// when all is well but no device is connected.
struct StatusLook {
    bool warning = false;
    bool dimmed = false;
    std::string tooltip;        // localised
    std::string description;    // localised accessible description of the icon
    bool operator==(const StatusLook&) const = default;
};

// The application's presence on the desktop, apart from the settings window. Main thread only.
class AppShell {
public:
    virtual ~AppShell() = default;
    // Redraws the status item.
    virtual void showStatus(const StatusLook& look) = 0;
    // Whether the settings window shows in the taskbar (the counterpart of the Dock icon).
    virtual void setDockShown(bool shown) = 0;
    // A modal alert, with the application brought to the front first.
    virtual void alert(const std::string& message, const std::string& informative) = 0;
    // Asks the application to quit; App::willTerminate runs on the way out.
    virtual void terminate() = 0;
};

} // namespace halvek
