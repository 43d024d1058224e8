// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace hb {

namespace {

// Every name HOSTBRIDGE_BACKEND may give, built here or not.
const char* const knownNames[] = {"sim", "x11", "wlroots", "gnome"};

bool known(const std::string& name) {
    return std::any_of(std::begin(knownNames), std::end(knownNames), [&](const char* n) { return name == n; });
}

std::string knownList() {
    std::string list;
    for (const char* n : knownNames) list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

std::unique_ptr<Desktop> start(const std::string& name, const std::vector<Backend>& backends, Runtime& runtime,
                               const Environment& env, std::string& whyNot) {
    auto it = std::find_if(backends.begin(), backends.end(), [&](const Backend& b) { return name == b.name; });
    if (it == backends.end()) {
        whyNot = "the " + name + " back-end is not part of this build";
        return nullptr;
    }
    whyNot.clear();
    auto desktop = it->make(runtime, env, whyNot);
    if (!desktop && whyNot.empty()) whyNot = "the " + name + " back-end could not start";
    return desktop;
}

DesktopChoice chosen(std::unique_ptr<Desktop> desktop, std::string message = "") {
    return {std::move(desktop), 0, std::move(message)};
}

DesktopChoice failed(int status, const std::string& why) { return {nullptr, status, "hostbridge: " + why}; }

// XDG_CURRENT_DESKTOP is a colon-separated list, "ubuntu:GNOME" for example.
bool gnomeSession(const Environment& env) {
    std::istringstream names(env.get("XDG_CURRENT_DESKTOP").value_or(""));
    for (std::string name; std::getline(names, name, ':');) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == "gnome") return true;
    }
    return false;
}

// Whether the compositor's socket takes a connection, found the way Wayland clients find
// it: an absolute WAYLAND_DISPLAY, else that name inside XDG_RUNTIME_DIR.
bool waylandReachable(const std::string& name, const Environment& env, std::string& whyNot) {
    std::string path = name;
    if (name.front() != '/') {
        auto runtimeDir = env.get("XDG_RUNTIME_DIR").value_or("");
        if (runtimeDir.empty()) {
            whyNot = "WAYLAND_DISPLAY names \"" + name + "\" but XDG_RUNTIME_DIR, where its socket lies, is not set";
            return false;
        }
        path = runtimeDir + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool reached = false;
    if (path.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Without waiting: a busy compositor's full backlog (EAGAIN) still means someone listens.
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        reached = fd >= 0 && (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
                              errno == EAGAIN || errno == EINPROGRESS);
        if (fd >= 0) close(fd);
    }
    if (!reached) whyNot = "cannot reach the Wayland display \"" + name + "\" named by WAYLAND_DISPLAY (" + path + ")";
    return reached;
}

} // namespace

const std::vector<Backend>& builtBackends() {
    static const std::vector<Backend> backends{
        {"sim", makeSimDesktop},
        {"x11", makeX11Desktop},
        {"wlroots", makeWlrootsDesktop},
        {"gnome", makeGnomeDesktop},
    };
    return backends;
}

DesktopChoice chooseDesktop(Runtime& runtime, const Environment& env, const std::vector<Backend>& backends) {
    std::string why;
    auto wanted = env.get("HOSTBRIDGE_BACKEND").value_or("");
    if (!wanted.empty()) {
        if (!known(wanted))
            return failed(unknownBackendStatus, "unknown back-end \"" + wanted + "\" (known: " + knownList() + ")");
        if (auto desktop = start(wanted, backends, runtime, env, why)) return chosen(std::move(desktop));
        return failed(unavailableDesktopStatus, why);
    }

    auto wayland = env.get("WAYLAND_DISPLAY").value_or("");
    auto x = env.get("DISPLAY").value_or("");
    if (wayland.empty() && x.empty()) {
        return chosen(start("sim", backends, runtime, env, why),
                      "hostbridge: no display is named (DISPLAY and WAYLAND_DISPLAY are unset); using the in-memory "
                      "desktop, which shows a test picture and sends input nowhere");
    }
    if (!wayland.empty()) {
        if (!waylandReachable(wayland, env, why)) return failed(unavailableDesktopStatus, why);
        bool gnome = gnomeSession(env);
        if (auto desktop = start(gnome ? "gnome" : "wlroots", backends, runtime, env, why))
            return chosen(std::move(desktop));
        if (gnome || x.empty()) return failed(unavailableDesktopStatus, why);
        // A compositor without the wlroots protocols: what its X server (Xwayland) offers.
        std::string whyX;
        if (auto desktop = start("x11", backends, runtime, env, whyX))
            return chosen(std::move(desktop), "hostbridge: " + why + "; using the X display \"" + x + "\" instead");
        return failed(unavailableDesktopStatus, why + "; " + whyX);
    }
    if (auto desktop = start("x11", backends, runtime, env, why)) return chosen(std::move(desktop));
    return failed(unavailableDesktopStatus, why);
}

} // namespace hb
