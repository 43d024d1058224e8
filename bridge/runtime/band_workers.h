// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hb {

// Spreads one job over bands (row ranges of a picture) on a few threads that live as
// long as this object; the calling thread works on bands too. Used from one thread at
// a time (the capture thread that owns it).
class BandWorkers {
public:
    // `threads` counts the caller: 1 runs everything on the caller.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Runs job(band) once for every band in [0, bands) and returns when all are done.
    void run(int bands, const std::function<void(int band)>& job);
    int threads() const { return int(helpers_.size()) + 1; }

private:
    void help();
    void work();

    std::vector<std::thread> helpers_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    unsigned generation_ = 0;
    int busy_ = 0; // helpers still working on the current generation
    bool ending_ = false;
    std::atomic<int> next_{0};
};

} // namespace hb
