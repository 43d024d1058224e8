// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>

namespace hbtest {

// A real X server for desktop tests, on a free display number, stopped (with all it
// started) by the destructor, also when a test fails.
class XServer {
public:
    enum class Kind {
        xvfb,  // one fixed screen
        dummy, // Xorg with the dummy driver: real RandR modes, outputs DUMMY0..DUMMY15
    };

    // Starts the server and waits until it answers. `width`/`height` are the screen
    // size of Xvfb, or the largest virtual size of the dummy server.
    explicit XServer(Kind kind = Kind::xvfb, int width = 1280, int height = 800);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return pid_ > 0 && ready_; }
    // ":N"
    const std::string& name() const { return name_; }
    // Runs a shell command with DISPLAY set to this server; its standard output.
    std::string run(const std::string& command) const;

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string name_;
    std::string dir_; // config and log of the dummy server
};

// True when `program` is on PATH (desktop tests skip themselves otherwise).
bool haveProgram(const std::string& program);
// What a shell command writes to its standard output; empty when it cannot start.
std::string commandOutput(const std::string& command);

} // namespace hbtest
