// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/clock.h"
#include "runtime/queue.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <vector>

namespace hb {

// The timed job list shared by MainLoop and SerialQueue: jobs ordered by due time
// and submission, a condition variable to wake the thread that runs them.
class JobAgenda {
public:
    explicit JobAgenda(const Clock& clock) : clock_(clock) {}

    Timer add(double delay, double interval, Job job);
    // Runs jobs until stop() is called. Meant for exactly one thread.
    void run();
    void stop();
    bool isRunner() const { return runner_.load() == std::this_thread::get_id(); }

private:
    struct Entry {
        double due;
        uint64_t seq;
        double interval; // 0 for one-shot
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::shared_ptr<Job> job;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    const Clock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Entry, std::vector<Entry>, Later> entries_;
    uint64_t nextSeq_ = 0;
    bool stopping_ = false;
    std::atomic<std::thread::id> runner_{};
};

} // namespace hb
