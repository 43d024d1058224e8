// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/pane.h"
#include "shell/settings_actions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

class HostModel;
class PairingModel;
class Pairing;
class NotificationCenter;
class Scheduler;
class Workspace;

// The calls the application makes on the settings window. The window implements them;
// App makes it on first use through a SettingsWindowFactory and keeps it for the run.
class SettingsWindowCalls {
public:
    virtual ~SettingsWindowCalls() = default;
    // Shows the window, on `pane` when one is given (else the current selection), brings it
    // to the front, starts or ends link codes, and keeps the host state fresh while open.
    virtual void show(std::optional<Pane> pane) = 0;
    // Shows the window as a start of Halvek with these arguments would have ("--pane=",
    // "--setup", "--setup-fresh"): another start in this session handed them over. A pane
    // is chosen only when one is named.
    virtual void showFor(const std::vector<std::string>& arguments) = 0;
    // Begins link codes when the window is visible on the Connect pane outside the setup,
    // else ends them.
    virtual void syncPairing() = 0;
};

// Everything the window is made with; the models outlive it.
struct SettingsWindowParts {
    HostModel& host;
    PairingModel& model;
    Pairing& pairing;
    SettingsActions actions;
    Scheduler& scheduler;
    NotificationCenter& notifications;  // the "notify" switch asks before it turns on
    Workspace& workspace;
};

using SettingsWindowFactory = std::function<std::unique_ptr<SettingsWindowCalls>(SettingsWindowParts parts)>;

// The window that the Halvek program shows (defined with the window, in app/settings).
SettingsWindowFactory settingsWindowFactory();

} // namespace halvek
