// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/clock.h"
#include "runtime/emitter.h"

#include <mutex>
#include <optional>
#include <string>

namespace hb {

// Encoder notes for the log, at most one every 10 seconds, shared by every encoder
// of the stream. Any thread.
class Complaints {
public:
    Complaints(Emitter& out, const Clock& clock) : out_(out), clock_(clock) {}

    void complain(const std::string& text);

private:
    Emitter& out_;
    const Clock& clock_;
    std::mutex mutex_;
    std::optional<double> lastComplaint_;
};

} // namespace hb
