// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/band_workers.h"

namespace hb {

BandWorkers::BandWorkers(int threads) {
    // The caller counts as one thread, so threads-1 helpers are started; a value of 1 or less
    // starts none.
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { help(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard guard(lock_);
        // ending_ is set under the lock so a helper between its predicate check and its wait
        // cannot miss the wake-up.
        ending_ = true;
    }
    wake_.notify_all();
    for (auto& t : helpers_) t.join();
}

void BandWorkers::work() {
    // Each thread claims the next band atomically until bands_ is reached, so every band runs
    // exactly once, whichever thread takes it.
    for (int band = next_.fetch_add(1); band < bands_; band = next_.fetch_add(1)) (*job_)(band);
}

void BandWorkers::run(int bands, const std::function<void(int)>& job) {
    if (helpers_.empty() || bands <= 1) {
        for (int band = 0; band < bands; ++band) job(band);
        return;
    }
    {
        std::lock_guard guard(lock_);
        job_ = &job;
        bands_ = bands;
        next_ = 0;
        // busy_ counts helpers only, not the caller; run waits for all of them, so no helper still
        // reads job_ once it is cleared.
        busy_ = int(helpers_.size());
        ++generation_;
    }
    wake_.notify_all();
    work();
    std::unique_lock guard(lock_);
    done_.wait(guard, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void BandWorkers::help() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [&] { return ending_ || generation_ != seen; });
            if (ending_) return;
            seen = generation_;
        }
        work();
        std::lock_guard guard(lock_);
        if (--busy_ == 0) done_.notify_one();
    }
}

} // namespace hb
