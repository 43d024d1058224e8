// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_places.h"

namespace halvek {

namespace {

// A base folder of the XDG layout; relative values are invalid there and are ignored.
std::string xdgFolder(const Environment& environment, const char* variable, const char* fallback) {
    // Only a non-empty absolute value of the variable is used; a relative one such as
    // XDG_STATE_HOME="state" is ignored in favour of the fallback under HOME.
    auto it = environment.find(variable);
    if (it != environment.end() && !it->second.empty() && it->second.front() == '/') return it->second;
    auto home = environment.find("HOME");
    // Without HOME the base is empty, so the result is rooted at "/", e.g. "/.local/state".
    std::string base = home != environment.end() ? home->second : "";
    return base + "/" + fallback;
}

} // namespace

AppPlaces appPlaces(const std::string& executable, const Environment& environment) {
    AppPlaces places;
    // The server's data folder comes from XDG_DATA_HOME by the same rule, falling back to
    // ~/.local/share.
    places.installation = Installation::of(executable, xdgFolder(environment, "XDG_DATA_HOME", ".local/share"));
    places.executable = executable;
    places.logFile = stateHome(environment) + "/Ostrane.log";
    places.environment = environment;
    return places;
}

std::string configHome(const Environment& environment) {
    return xdgFolder(environment, "XDG_CONFIG_HOME", ".config");
}

std::string stateHome(const Environment& environment) {
    return xdgFolder(environment, "XDG_STATE_HOME", ".local/state");
}

} // namespace halvek
