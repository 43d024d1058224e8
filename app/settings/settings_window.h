// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"
#include "settings/settings_context.h"
#include "settings/settings_nav.h"
#include "shell/settings_window_calls.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

namespace halvek {

class SettingsView;

// What the window needs beyond what the application hands it.
struct SettingsWindowExtras {
    PermissionAccess& permissions;
    Preferences& preferences;
    std::vector<std::string> arguments;  // the process arguments: "--pane=", "--setup", "--setup-fresh"
};

// The one settings window: made on the first show, hidden (not destroyed) when closed.
// While it is open the host state is fetched every 1.5 seconds; link codes run only while
// it shows the Connect pane outside the setup.
class SettingsWindow : public SettingsWindowCalls {
public:
    SettingsWindow(SettingsWindowParts parts, SettingsWindowExtras extras);
    // The program's window: the X11 permissions, the user's preferences and the process
    // arguments.
    explicit SettingsWindow(SettingsWindowParts parts);
    ~SettingsWindow() override;

    void show(std::optional<Pane> pane) override;
    void showFor(const std::vector<std::string>& arguments) override;
    void syncPairing() override;
    // Called when the window closes.
    void windowWillClose();

    SettingsNav& nav() { return nav_; }
    // Absent until the first show; the application puts its main menu on it.
    QMainWindow* window() const { return window_.get(); }
    SettingsView* view() const { return view_; }
    bool refreshing() const { return timer_.pending(); }

private:
    struct Owned;
    // Makes the window's content anew (at first and when the desktop's appearance changes).
    void makeView();
    SettingsWindow(SettingsWindowParts parts, std::unique_ptr<Owned> owned);

    std::unique_ptr<Owned> owned_;
    SettingsWindowParts parts_;
    NavStart start_;
    SettingsNav nav_;
    SettingsContext context_;
    std::unique_ptr<QMainWindow> window_;
    SettingsView* view_ = nullptr;
    Timer timer_;
    Observable::Subscription watching_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};


}  // namespace halvek
