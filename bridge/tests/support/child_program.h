// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hbtest {

// A program a desktop test starts (a bus, a witness window), in its own process group
// with pipes on its standard input and output. The destructor ends the whole group,
// also when the test fails.
class ChildProgram {
public:
    // `env` is added to the current environment; std::nullopt removes a variable.
    ChildProgram(std::vector<std::string> argv, std::map<std::string, std::optional<std::string>> env = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    void writeLine(const std::string& line);
    // The next line of its standard output within `seconds`, without the line end.
    std::optional<std::string> readLine(double seconds = 10.0);
    // Reads lines until one starts with `prefix`.
    std::optional<std::string> waitForLine(const std::string& prefix, double seconds = 10.0);
    bool running();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// A private D-Bus session bus from dbus-launch, ended by the destructor.
class SessionBus {
public:
    explicit SessionBus(const std::string& display);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return address_; }
    bool running() const { return pid_ > 0 && !address_.empty(); }

private:
    std::string address_;
    pid_t pid_ = -1;
};

} // namespace hbtest
