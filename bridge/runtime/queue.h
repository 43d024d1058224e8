// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace hb {

using Job = std::function<void()>;

// Handle of a delayed or repeating job. Cancelling is thread-safe and idempotent;
// a job that has already started still runs to its end.
class Timer {
public:
    Timer() = default;
    explicit Timer(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
    void cancel() const {
        if (cancelled_) cancelled_->store(true);
    }
    bool pending() const { return cancelled_ && !cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// A serial queue of jobs: the main loop, a worker queue such as "out" or "frames",
// or a queue of the manual loop in tests. Jobs of one queue never overlap and run in
// the order they became due (ties in submission order). All members are thread-safe.
class Queue {
public:
    virtual ~Queue() = default;

    virtual void async(Job job) = 0;
    // Runs the job on the queue and waits for it. Calling it from the queue itself
    // runs the job inline instead of deadlocking.
    virtual void sync(Job job) = 0;
    virtual Timer after(double seconds, Job job) = 0;
    // Repeats every `seconds`, first run one interval from now.
    virtual Timer every(double seconds, Job job) = 0;
    // True when the calling thread is the one running this queue's jobs.
    virtual bool isCurrent() const = 0;
};

} // namespace hb
