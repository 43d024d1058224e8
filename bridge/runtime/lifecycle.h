// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/operations.h"
#include "runtime/process_end.h"
#include "runtime/runtime.h"

#include <functional>

namespace hb {

// How hostbridge ends: leaveSoon for orderly ends from any thread (end of input,
// a failed write, SIGTERM/SIGINT), leave for the immediate end of the virtual screen.
class Lifecycle {
public:
    using Finish = std::function<void()>;

    Lifecycle(Runtime& runtime, ProcessEnd& end) : runtime_(runtime), end_(end) {}

    // Set once the pointer exists; held buttons are released on every way out.
    void setButtons(PointerControl* pointer) { pointer_ = pointer; }
    // Runs on the main queue just before the finish step, e.g. to let queued frames out.
    void setBeforeFinish(std::function<void()> hook) { beforeFinish_ = std::move(hook); }

    // On the main queue: release the buttons, then finish. One second later on the
    // background queue: finish directly, in case the main thread is stuck.
    void leaveSoon(Finish finish);
    // Releases the buttons and ends the process at once with `status`.
    void leave(int status);

    Finish exitWith(int status) {
        return [this, status] { end_.exit(status); };
    }
    Finish dieOf(int signal) {
        return [this, signal] { end_.dieOf(signal); };
    }

private:
    Runtime& runtime_;
    ProcessEnd& end_;
    PointerControl* pointer_ = nullptr;
    std::function<void()> beforeFinish_;
};

} // namespace hb
