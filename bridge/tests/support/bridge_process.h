// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/frame_reader.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hbtest {

// The built hostbridge as a child process with pipes on standard input and output.
// The destructor kills it if it still runs.
using Env = std::map<std::string, std::optional<std::string>>;

// The current environment with `env` added; a value of std::nullopt removes the variable.
std::vector<std::string> environmentWith(const Env& env);

class BridgeProcess {
public:
    // `env` is added to (and overrides) the current environment; a value of
    // std::nullopt removes the variable. With `errorsTo`, its standard error goes to
    // that file instead of the test's.
    explicit BridgeProcess(Env env = Env{{"HOSTBRIDGE_BACKEND", "sim"}},
                           std::string path = HOSTBRIDGE_PATH, const std::string& errorsTo = "");
    ~BridgeProcess();
    BridgeProcess(const BridgeProcess&) = delete;
    BridgeProcess& operator=(const BridgeProcess&) = delete;

    void send(const std::string& line); // a line end is added
    void sendRaw(const std::string& bytes);
    void closeInput();
    void closeOutput(); // closes our reading end of its standard output

    // Next frame within `seconds`, or nothing.
    std::optional<Frame> read(double seconds = 5.0);
    // The frames of one type ('V': video) that arrive within `seconds`.
    std::vector<Frame> framesFor(double seconds, uint8_t type = 'V');
    // Reads until a message of type `t` arrives (others are dropped), within `seconds`.
    std::optional<nlohmann::json> waitFor(const std::string& t, double seconds = 5.0);
    // Reads frames until `match` holds for one, within `seconds`.
    std::optional<Frame> waitFrame(const std::function<bool(const Frame&)>& match, double seconds = 5.0);

    // Waits for the process to end; the raw wait status, or nothing on time-out.
    std::optional<int> wait(double seconds = 5.0);
    void signal(int sig);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    FrameParser parser_;
    std::optional<int> status_;
};

// What a run of hostbridge from start to end left behind.
struct BridgeRun {
    std::optional<int> status; // the raw wait status; nothing when it had to be killed
    std::string errors;        // all it wrote on standard error
    std::vector<Frame> frames; // its standard output as frames (none when that was a terminal)
};

// Runs the built hostbridge with its standard input already at its end, so a started one
// ends at once, and collects what it writes. With `terminal` its standard output is a
// pseudo-terminal. Killed after `seconds`.
BridgeRun runBridgeToEnd(const Env& env, bool terminal = false, double seconds = 10.0);

} // namespace hbtest
