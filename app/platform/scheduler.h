// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/timer.h"

#include <functional>

namespace halvek {

// The main thread's clock and timers. Production runs on Qt's event loop; tests use a
// virtual clock that only moves when told to.
//
// now() is monotonic seconds (any origin). after/every/post run their job on the main
// thread; after/every/now must be called on the main thread, post from any thread.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual double now() const = 0;
    virtual Timer after(double seconds, std::function<void()> job) = 0;
    // Repeats every `seconds`, first run one interval from now.
    virtual Timer every(double seconds, std::function<void()> job) = 0;
    // Runs the job on the main thread's next turn.
    virtual void post(std::function<void()> job) = 0;
};

} // namespace halvek
