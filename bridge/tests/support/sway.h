// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

namespace hbtest {

// A headless sway for desktop tests of the wlroots back-end. sway refuses to run as
// root, so it runs as nobody in a runtime folder of its own (which also makes its
// socket name free); this process, root, reaches its sockets there. Software
// rendering, no input devices, no Xwayland. The destructor stops it, also when a
// test fails.
class Sway {
public:
    // Starts sway with one output of `width` x `height` and waits until it answers.
    explicit Sway(int width = 1920, int height = 1080, const std::string& extraConfig = "");
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    bool running() const { return pid_ > 0 && ready_; }
    // The absolute path of its Wayland socket (a valid WAYLAND_DISPLAY).
    const std::string& socket() const { return socket_; }
    // Its IPC socket (SWAYSOCK).
    const std::string& ipcSocket() const { return ipc_; }
    // The environment a client of this sway needs, for ChildProgram and BridgeProcess.
    std::map<std::string, std::optional<std::string>> clientEnv() const;
    // Runs a shell command as a client of this sway (under a time-out); its standard output.
    std::string run(const std::string& command) const;
    // Runs a swaymsg command; its output.
    std::string msg(const std::string& arguments) const;

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string dir_;
    std::string socket_;
    std::string ipc_;
};

// True when sway can be tested here (sway and setpriv are on PATH).
bool haveSway();

} // namespace hbtest
