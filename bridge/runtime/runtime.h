// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/clock.h"
#include "runtime/queue.h"

#include <functional>
#include <memory>
#include <string>

namespace hb {

// What a component needs of the runtime: the main queue, a shared background queue
// of default priority, the clock, and a way to make its own serial queues.
// Production wires MainLoop and SerialQueue; tests wire a ManualLoop.
struct Runtime {
    Queue& main;
    Queue& background;
    const Clock& clock;
    std::function<std::unique_ptr<Queue>(const std::string& label)> makeQueue;
};

} // namespace hb
