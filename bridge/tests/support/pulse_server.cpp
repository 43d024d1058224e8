// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pulse_server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace hbtest {

// Any failure returns with ready_ false, so running() reports it; pid_ stays negative when the
// fork failed or the server exited.
PulseServer::PulseServer() {
    char pattern[] = "/tmp/hbtest-pulse-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    // The same socket path is passed to the server below, so this address and the server agree.
    address_ = "unix:" + dir_ + "/native";
    std::vector<std::string> args = {
        "pulseaudio", "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1", "--disallow-exit",
        "--use-pid-file=false", "-F", "/dev/null", "--log-target=stderr",
        "--load=module-null-sink sink_name=halvek_test rate=48000 channels=2",
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_ + "/native"};
    pid_ = fork();
    if (pid_ == 0) {
        // In the child: standard input from /dev/null, output and errors into the log file in the
        // folder.
        int null = open("/dev/null", O_RDWR);
        int log = open((dir_ + "/log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        // Puts the server in a process group of its own.
        setpgid(0, 0);
        // Its own home and runtime folders, so it touches nothing of the user's.
        setenv("HOME", dir_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", dir_.c_str(), 1);
        unsetenv("DISPLAY");
        // Clears the signal mask inherited from this process, which would otherwise survive exec.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Exit code 127, as a shell gives for a command not found, if exec fails.
        _exit(127);
    }
    if (pid_ < 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        // An early exit means the server failed; pid_ -1 makes running() false and stop() do
        // nothing.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        // Polls with pactl every 50 ms for up to 15 seconds; run() points pactl at this server.
        if (run("timeout 10 pactl info >/dev/null 2>&1") == 0) {
            ready_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int PulseServer::run(const std::string& command) const {
    // PULSE_SERVER is exported only inside the shell that runs the command.
    return std::system(("export PULSE_SERVER=" + address_ + "; " + command).c_str());
}

void PulseServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // SIGTERM first, then up to 300 checks 10 ms apart (3 seconds), then SIGKILL and a blocking
    // wait.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

PulseServer::~PulseServer() {
    stop();
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

} // namespace hbtest
