// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x_server.h"

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>
#include <vector>

namespace hbtest {

namespace fs = std::filesystem;

namespace {

// Xorg configuration template for the dummy driver; the constructor replaces the WIDTH and HEIGHT
// placeholders, one of each, with the requested size. For example, 1920 and 1080 give "Virtual
// 1920 1080". The ServerFlags options stop Xorg from adding input devices and GPUs on its own and
// from switching virtual terminals.
const char* dummyConfig = R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 512000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual WIDTH HEIGHT
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
)";

} // namespace

// The shell's "command -v" exits with 0 only when it finds the program, and its output is
// discarded. The name is pasted into the shell line without quoting.
bool haveProgram(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Reads the command's standard output through popen in 4096-byte chunks until end of file. Its
// exit status and standard error are not captured.
std::string commandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// Makes up to three attempts. Each forks a server, reads its display number from a pipe and
// confirms the number by connecting. A failed attempt kills and reaps the child and removes its
// directory. If every attempt fails, ready_ stays false, so running() reports false. Only a
// failing pipe() throws.
XServer::XServer(Kind kind, int width, int height) {
    // The server picks its own free display number and reports it through -displayfd,
    // so parallel tests cannot race for the same number.
    for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
        // The pipe has no close-on-exec flag, so the server inherits the write end under the
        // number passed to -displayfd.
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        std::string displayFd = std::to_string(fds[1]);
        std::vector<std::string> args;
        if (kind == Kind::xvfb) {
            args = {"Xvfb", "-displayfd", displayFd, "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset",
                    "+extension", "RANDR", "+extension", "XTEST"};
        } else {
            // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, made
            // fresh for each attempt.
            char pattern[] = "/tmp/hbtest-xorg-XXXXXX";
            dir_ = mkdtemp(pattern);
            std::string config = dummyConfig;
            // 5 and 6 are the lengths of "WIDTH" and "HEIGHT".
            config.replace(config.find("WIDTH"), 5, std::to_string(width));
            config.replace(config.find("HEIGHT"), 6, std::to_string(height));
            std::ofstream(dir_ + "/xorg.conf") << config;
            args = {"Xorg",      "-displayfd", displayFd,  "-config",    dir_ + "/xorg.conf", "-logfile",
                    dir_ + "/xorg.log", "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts", "+extension",
                    "RANDR"};
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            // The server gets its own process group, so signals sent to the test's foreground
            // group do not reach it directly.
            setpgid(0, 0);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // If exec fails, the child exits at once, its copy of the write end closes, and the
            // parent's read sees end of file instead of waiting 20 seconds.
            _exit(127);
        }
        // The parent must drop its own write end, or read() would never return 0 after the server
        // dies.
        close(fds[1]);
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buffer[32];
                ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                // A read of 0 means every write end is closed, so the server exited.
                if (n <= 0) break; // the server ended before it was ready
                number.append(buffer, size_t(n));
                if (number.find('\n') != std::string::npos) break;
            }
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (!number.empty()) {
            name_ = ":" + number;
            // A successful connection shows that the server accepts clients. It is closed again at
            // once.
            if (Display* d = XOpenDisplay(name_.c_str())) {
                XCloseDisplay(d);
                ready_ = true;
                break;
            }
        }
        // Only failed attempts reach this point. pid_ is reset so the destructor never signals a
        // process that was already reaped.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (!dir_.empty()) fs::remove_all(dir_);
        dir_.clear();
    }
}

// Sends SIGTERM and polls 200 times at 10 ms, about 2 s, before SIGKILL. Only the dummy kind ever
// sets dir_.
XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (!dir_.empty()) fs::remove_all(dir_);
}

// The DISPLAY assignment prefixes only the first simple command, so in "a | b" only a gets it.
std::string XServer::run(const std::string& command) const {
    return commandOutput("DISPLAY=" + name_ + " " + command);
}

} // namespace hbtest
