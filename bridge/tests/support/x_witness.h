// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/x_server.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hbtest {

// The x_witness test client (tests/tools/x_witness.c, which documents its lines) on a
// test X server: a focused window over the whole screen that reports the input it gets.
// Stopped by the destructor.
class XWitness {
public:
    explicit XWitness(const XServer& server);
    ~XWitness();
    XWitness(const XWitness&) = delete;
    XWitness& operator=(const XWitness&) = delete;

    // Waits for the "ready" line.
    bool ready(double seconds = 10.0);
    // The first line, from where the last call stopped, for which `match` holds; lines
    // passed over are kept in `seen`. Nothing when none comes within `seconds`.
    std::optional<std::string> waitFor(const std::function<bool(const std::string&)>& match, double seconds = 5.0);
    std::optional<std::string> waitForPrefix(const std::string& prefix, double seconds = 5.0);
    // Every line that arrives within `seconds` (use after a known last event).
    std::vector<std::string> collect(double seconds);
    // Forgets what came so far.
    void skipPending(double quiet = 0.2);

    std::vector<std::string> seen;

private:
    std::optional<std::string> nextLine(double seconds);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

} // namespace hbtest
