// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/queue.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace hb {

// Reads JSON commands, one per line, and hands each object to the main queue in
// arrival order. Lines that are not JSON objects are dropped without a word.
class CommandReader {
public:
    using Handler = std::function<void(const nlohmann::json&)>;

    CommandReader(int fd, Queue& main, Handler handle, std::function<void()> atEnd)
        : fd_(fd), main_(main), handle_(std::move(handle)), atEnd_(std::move(atEnd)) {}

    // Starts the detached reader thread.
    void start();
    // Reads until end of input on the calling thread.
    void run();

    // Splits `chunk` into lines (keeping an unfinished one in `partial`) and parses each.
    // Exposed for tests and benchmarks.
    static void split(const char* chunk, size_t size, std::string& partial, std::vector<nlohmann::json>& out);
    static bool parseLine(const char* begin, const char* end, std::vector<nlohmann::json>& out);

private:
    void deliver(std::vector<nlohmann::json>& batch);

    int fd_;
    Queue& main_;
    Handler handle_;
    std::function<void()> atEnd_;
};

} // namespace hb
