// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/job_agenda.h"

#include <chrono>

namespace hb {

Timer JobAgenda::add(double delay, double interval, Job job) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(mutex_);
        entries_.push(Entry{clock_.now() + (delay > 0 ? delay : 0), nextSeq_++, interval, cancelled,
                            std::make_shared<Job>(std::move(job))});
    }
    wake_.notify_one();
    return Timer(cancelled);
}

void JobAgenda::run() {
    runner_.store(std::this_thread::get_id());
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (entries_.empty()) {
            wake_.wait(lock);
            continue;
        }
        double now = clock_.now();
        const Entry& top = entries_.top();
        if (top.due > now) {
            wake_.wait_for(lock, std::chrono::duration<double>(top.due - now));
            continue;
        }
        Entry entry = top;
        entries_.pop();
        if (entry.cancelled->load()) continue;
        if (entry.interval > 0) {
            // Re-arm before running so the job may cancel its own timer.
            entries_.push(Entry{entry.due + entry.interval, nextSeq_++, entry.interval, entry.cancelled, entry.job});
        }
        lock.unlock();
        (*entry.job)();
        lock.lock();
    }
}

void JobAgenda::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

} // namespace hb
