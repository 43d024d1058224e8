// SPDX-License-Identifier: GPL-3.0-or-later
// Bands spread over threads: each band runs exactly once per run, and run returns
// only when all are done.
#include "runtime/band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace hb;

TEST(BandWorkers, RunsEveryBandOnceAndReturnsWhenAllAreDone) {
    for (int threads : {1, 3}) {
        BandWorkers workers(threads);
        EXPECT_EQ(workers.threads(), threads);
        for (int bands : {0, 1, 2, 7, 64}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<std::atomic<int>> runs(size_t(bands) + 1);
                workers.run(bands, [&](int band) { runs[size_t(band)].fetch_add(1); });
                for (int b = 0; b < bands; ++b) ASSERT_EQ(runs[size_t(b)].load(), 1) << threads << "/" << bands;
                EXPECT_EQ(runs[size_t(bands)].load(), 0);
            }
        }
    }
}
