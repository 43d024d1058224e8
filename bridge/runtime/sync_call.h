// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/queue.h"

#include <condition_variable>
#include <mutex>

namespace hb {

// Shared body of sync(): post the job and wait until it has run.
inline void runAndWait(Queue& queue, Job job) {
    if (queue.isCurrent()) {
        job();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    queue.async([&] {
        job();
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

} // namespace hb
