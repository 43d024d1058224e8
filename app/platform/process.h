// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

using Environment = std::map<std::string, std::string>;

struct LaunchSpec {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDirectory;
    Environment environment;  // the whole environment, nothing else is inherited
};

// A started child process. Standard output and error share one pipe; standard input is a
// pipe held open by us until closeInput(). Main thread only.
class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    virtual bool running() const = 0;
    // Closes our end of its standard input; later calls do nothing.
    virtual void closeInput() = 0;
    virtual void terminate() = 0;  // SIGTERM
    virtual void kill() = 0;       // SIGKILL
    virtual long pid() const = 0;
};

struct ProcessCallbacks {
    // A chunk of raw output bytes, on the main thread.
    std::function<void(const std::string& bytes)> output;
    // The process has ended and all of its output has been delivered, on the main thread.
    std::function<void()> ended;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the process. On failure returns null and sets `error` to the system's text;
    // no callback follows then. Callbacks never run after the handle is destroyed.
    virtual std::shared_ptr<ChildProcess> launch(const LaunchSpec& spec, ProcessCallbacks callbacks,
                                                 std::string& error) = 0;
    // Runs a program to its end, standard error to the null device, and gives its standard
    // output; nothing when it cannot be started. Blocks the calling thread.
    virtual std::optional<std::string> runAndRead(const std::string& program,
                                                  const std::vector<std::string>& arguments) = 0;
    // Starts a program that outlives us; its output goes nowhere. False when it cannot start.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

} // namespace halvek
