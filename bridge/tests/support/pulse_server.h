// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>

namespace hbtest {

// A PulseAudio server of its own for a sound test: a null sink as the default
// output and a native socket in a temporary folder. Stopped by the destructor.
class PulseServer {
public:
    // Starts the server and waits until it answers.
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return pid_ > 0 && ready_; }
    // The address for PULSE_SERVER: "unix:<folder>/native".
    const std::string& address() const { return address_; }
    // Runs a shell command with PULSE_SERVER set to this server; its exit status.
    int run(const std::string& command) const;
    // Stops the server now (the destructor then has nothing left to do).
    void stop();

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string dir_;
    std::string address_;
};

} // namespace hbtest
