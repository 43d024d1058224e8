// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/sway.h"

#include "support/x_server.h"

#include <wayland-client.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace hbtest {

namespace fs = std::filesystem;

namespace {
// The uid and gid sway runs under; setpriv below is given the same value as a literal.
constexpr uid_t nobody = 65534;
}

// setpriv is needed to drop to nobody, so both must be on PATH.
bool haveSway() { return haveProgram("sway") && haveProgram("setpriv"); }

// Failures before and at the fork throw; a sway that dies or never answers leaves the object with
// running() false instead.
Sway::Sway(int width, int height, const std::string& extraConfig) {
    char pattern[] = "/tmp/hbtest-sway-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    // extraConfig is written last, so its lines come after the defaults here.
    std::ofstream(dir_ + "/config") << "output HEADLESS-1 mode " << width << "x" << height << " position 0 0\n"
                                    << "xwayland disable\n"
                                    << "default_border none\n"
                                    << "default_floating_border none\n"
                                    << "focus_follows_mouse no\n"
                                    << extraConfig << "\n";
    // The config must be readable by nobody, who runs sway.
    chmod((dir_ + "/config").c_str(), 0644);
    // Giving the folder to nobody lets sway create its sockets there; 0700 then keeps other users
    // out while this process, as root, still reaches them.
    if (chown(dir_.c_str(), nobody, nobody) != 0) throw std::runtime_error("chown " + dir_);
    chmod(dir_.c_str(), 0700);

    std::string log = dir_ + "/sway.log";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        setpgid(0, 0);
        int null = open("/dev/null", O_RDWR);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        // If the log cannot be opened, output and errors go to /dev/null.
        dup2(out >= 0 ? out : null, 1);
        dup2(out >= 0 ? out : null, 2);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        std::string runtime = "XDG_RUNTIME_DIR=" + dir_, home = "HOME=" + dir_, config = dir_ + "/config";
        // env -i starts from an empty environment so only the listed variables reach sway; setpriv
        // then switches to nobody with no supplementary groups before running sway.
        execlp("env", "env", "-i", runtime.c_str(), home.c_str(), "PATH=/usr/local/bin:/usr/bin:/bin",
               "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "setpriv",
               "--reuid=65534", "--regid=65534", "--clear-groups", "sway", "-c", config.c_str(), (char*)nullptr);
        _exit(127);
    }
    // Ready once its Wayland socket takes a client and its IPC socket is there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Checks every 20 ms for up to 20 seconds; a sway that exits ends the loop with pid_ -1.
    while (std::chrono::steady_clock::now() < deadline && !ready_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::error_code ec;
        // Errors while listing the folder are ignored; the next round tries again.
        for (auto& entry : fs::directory_iterator(dir_, ec)) {
            std::string name = entry.path().filename();
            // Takes the socket itself, not the .lock file libwayland keeps beside it.
            if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) socket_ = entry.path();
            if (name.rfind("sway-ipc.", 0) == 0) ipc_ = entry.path();
        }
        if (socket_.empty() || ipc_.empty()) continue;
        // A roundtrip proves the compositor answers, not only that the socket exists; the
        // connection is closed again at once.
        if (wl_display* d = wl_display_connect(socket_.c_str())) {
            ready_ = wl_display_roundtrip(d) >= 0;
            wl_display_disconnect(d);
        }
    }
}

Sway::~Sway() {
    if (pid_ > 0) {
        // Signals the whole process group, which the child set up with itself as leader.
        kill(-pid_, SIGTERM);
        // Up to 200 checks 10 ms apart, about 2 seconds, before SIGKILL and a blocking wait.
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

// WAYLAND_DISPLAY holds the absolute socket path, which libwayland accepts in place of a name.
std::map<std::string, std::optional<std::string>> Sway::clientEnv() const {
    return {{"WAYLAND_DISPLAY", socket_}, {"SWAYSOCK", ipc_}, {"DISPLAY", std::nullopt},
            {"XDG_CURRENT_DESKTOP", "sway"}};
}

std::string Sway::run(const std::string& command) const {
    // Each command runs under timeout 10.
    return commandOutput("WAYLAND_DISPLAY='" + socket_ + "' SWAYSOCK='" + ipc_ + "' timeout 10 " + command);
}

// arguments go through the shell unquoted, so several words become separate swaymsg arguments.
std::string Sway::msg(const std::string& arguments) const { return run("swaymsg " + arguments); }

} // namespace hbtest
