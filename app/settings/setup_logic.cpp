// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/setup_logic.h"

namespace halvek {

bool SetupLogic::ax(const std::optional<HostState>& state) const {
    return !fresh_ && state && state->permissions.ax;
}

bool SetupLogic::screen(const std::optional<HostState>& state) const {
    return !fresh_ && state && state->permissions.screen;
}

bool SetupLogic::waitingForReopen(const std::optional<HostState>& state, double now) const {
    if ((!fresh_ && state && state->permissions.screen) || appScreen_ || !askedScreen_) return false;
    return now - *askedScreen_ > 12;
}

std::string SetupLogic::mismatchKey(const std::optional<HostState>& state) const {
    if (fresh_) return {};
    std::string key;
    if (appAX_ && !ax(state)) key += "ax";
    if (appScreen_ && !screen(state)) key += "screen";
    return key;
}

bool SetupLogic::tick(bool appAX, bool appScreen, const std::optional<HostState>& state) {
    appAX_ = appAX;
    appScreen_ = appScreen;
    const std::string key = mismatchKey(state);
    if (key.empty()) {
        restartedFor_.clear();
        return false;
    }
    // Until the server has heard from its helper, its permissions say nothing, and a restart
    // would only start that wait again.
    if (key == restartedFor_ || !state || !state->permissions.known) return false;
    restartedFor_ = key;
    return true;
}

}  // namespace halvek
