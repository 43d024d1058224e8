// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace hb {

// SIGTERM and SIGINT are blocked in every thread (call blockEndSignals() before any
// thread starts) and read by one watcher thread, which hands them to `onSignal`.
// Blocking plus sigwait stands in for an ignored disposition with a signal source:
// Linux discards ignored signals, so they could not be observed.
class SignalWatcher {
public:
    static void blockEndSignals();
    // Starts the detached watcher thread.
    static void start(std::function<void(int)> onSignal);
};

} // namespace hb
