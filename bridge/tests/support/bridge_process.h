#pragma once

#include "support/frame_reader.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

namespace hbtest {

// The built hostbridge as a child process with pipes on standard input and output.
// The destructor kills it if it still runs.
using Env = std::map<std::string, std::optional<std::string>>;

class BridgeProcess {
public:
    // `env` is added to (and overrides) the current environment; a value of
    // std::nullopt removes the variable.
    explicit BridgeProcess(Env env = Env{{"HOSTBRIDGE_BACKEND", "sim"}},
                           std::string path = HOSTBRIDGE_PATH);
    ~BridgeProcess();
    BridgeProcess(const BridgeProcess&) = delete;
    BridgeProcess& operator=(const BridgeProcess&) = delete;

    void send(const std::string& line); // a line end is added
    void sendRaw(const std::string& bytes);
    void closeInput();
    void closeOutput(); // closes our reading end of its standard output

    // Next frame within `seconds`, or nothing.
    std::optional<Frame> read(double seconds = 5.0);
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

} // namespace hbtest
