// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/display_check.h"

#include <xcb/xcb.h>

#include <optional>

namespace halvek {

namespace {

// The value of Qt's option `name` ("-name VALUE", "--name VALUE" or "-name=VALUE").
std::optional<std::string> qtOption(const std::vector<std::string>& arguments, const std::string& name) {
    // Each match overwrites `value`, so the last occurrence on the command line wins. A bare
    // "-name" given as the final argument has no value after it and is skipped.
    std::optional<std::string> value;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        for (const std::string& form : {"-" + name, "--" + name}) {
            if (argument == form && i + 1 < arguments.size()) value = arguments[i + 1];
            else if (argument.rfind(form + "=", 0) == 0) value = argument.substr(form.size() + 1);
        }
    }
    return value;
}

// An unset variable and an empty one both read as absent.
std::optional<std::string> variable(const Environment& environment, const char* name) {
    auto it = environment.find(name);
    if (it == environment.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string displayProblem(const Environment& environment, const std::vector<std::string>& arguments,
                           const std::function<bool(const std::string& display)>& reachable) {
    // The command line's -platform takes precedence over QT_QPA_PLATFORM.
    auto platform = qtOption(arguments, "platform");
    if (!platform) platform = variable(environment, "QT_QPA_PLATFORM");
    // Qt tries a list in order; its first entry (without the plugin's options) is what counts here.
    if (platform) {
        // "wayland;xcb" gives "wayland" and returns empty at once. "xcb:opt" gives "xcb" and goes
        // on to the display check. An empty first entry also goes on.
        std::string first = platform->substr(0, platform->find_first_of(";:"));
        if (!first.empty() && first != "xcb") return {};
    }
    auto display = qtOption(arguments, "display");
    if (!display) display = variable(environment, "DISPLAY");
    if (!display)
        return "no X display is named: set DISPLAY to the desktop's (for example DISPLAY=:0), "
               "or QT_QPA_PLATFORM=offscreen to run without one";
    // `reachable` is asked only when the platform is xcb or not named at all, and the display is
    // named.
    if (reachable(*display)) return {};
    return "cannot reach the X display \"" + *display + "\": name a running one with DISPLAY (for example "
           "DISPLAY=:0) or -display NAME, or QT_QPA_PLATFORM=offscreen to run without one";
}

bool xDisplayAnswers(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    // The connection's error state is checked, not only its pointer, and the connection is
    // released whether or not it answered.
    bool answers = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return answers;
}

}  // namespace halvek
