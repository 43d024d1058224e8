// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/settings_actions.h"

#include <functional>
#include <string>

namespace halvek {

class HostModel;
class NotificationCenter;
class PairingModel;
class Pairing;
class PermissionAccess;
class Preferences;
class Scheduler;
class SettingsNav;
class Workspace;

// What the window and its panes work with; everything outlives the window.
struct SettingsContext {
    HostModel& host;
    PairingModel& model;
    Pairing& pairing;
    SettingsNav& nav;
    SettingsActions actions;
    Scheduler& scheduler;
    NotificationCenter& notifications;
    Workspace& workspace;
    PermissionAccess& permissions;
    Preferences& preferences;
    // Wall-clock milliseconds since 1970, for "last seen" times.
    std::function<double()> wallMillis;
    // The locale that dates are shown in (an ICU name; empty: the process default).
    std::string locale;
};

}  // namespace halvek
