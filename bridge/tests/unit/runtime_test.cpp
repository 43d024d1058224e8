// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/main_loop.h"
#include "runtime/manual_loop.h"
#include "runtime/serial_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(ManualLoop, RunsJobsAtTheirDueTimeInOrderAcrossQueues) {
    hb::ManualLoop loop;
    auto frames = loop.makeQueue("frames");
    std::string log;
    // Two main jobs share the 1.0 s due time. The frames job is due earlier, at 0.5 s, and the
    // async job is due at once.
    loop.main().after(1.0, [&] { log += "b"; });
    frames->after(0.5, [&] { log += "a"; });
    loop.main().after(1.0, [&] { log += "c"; });
    loop.main().async([&] { log += "0"; });
    // At 0.49 s only the async job is due, so it is the only one to run on this advance.
    loop.advance(0.49);
    EXPECT_EQ(log, "0");
    // The clock reaches 1.0 s. The frames job, due at 0.5 s, runs first even though it is on
    // another queue. Then b and c run in the order they were queued for the same time.
    loop.advance(0.51);
    EXPECT_EQ(log, "0abc");
}

TEST(ManualLoop, RepeatingTimersFireEachIntervalUntilCancelled) {
    hb::ManualLoop loop;
    int ticks = 0;
    double started = loop.now();
    std::vector<double> at;
    hb::Timer timer = loop.main().every(3.0, [&] {
        ++ticks;
        at.push_back(loop.now() - started);
    });
    // Firings land at 3, 6 and 9 s, and the recorded times are exact. So each job sees the clock
    // at its own due time, not at the end of the advance.
    loop.advance(9.5);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(at, (std::vector<double>{3, 6, 9}));
    // After cancel, ten more seconds produce no firing.
    timer.cancel();
    loop.advance(10);
    EXPECT_EQ(ticks, 3);
}

TEST(ManualLoop, JobsAddedByJobsForNowRunInTheSameStep) {
    hb::ManualLoop loop;
    std::string log;
    loop.main().async([&] {
        log += "a";
        loop.main().async([&] { log += "b"; });
    });
    // One runReady also runs jobs that running jobs queue for now, and leaves nothing pending.
    loop.runReady();
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(loop.pending(), 0u);
}

TEST(ManualLoop, IsCurrentTellsWhichQueueRunsTheJob) {
    hb::ManualLoop loop;
    auto audio = loop.makeQueue("audio");
    bool onMain = false, onAudio = false;
    audio->async([&] {
        onAudio = audio->isCurrent();
        // isCurrent is true only for the queue whose job is running.
        onMain = loop.main().isCurrent();
    });
    loop.runReady();
    EXPECT_TRUE(onAudio);
    EXPECT_FALSE(onMain);
}

TEST(RealQueues, SerialQueueRunsInOrderOnItsOwnThreadAndSyncWaits) {
    hb::SystemClock clock;
    hb::SerialQueue queue("test", clock);
    std::vector<int> seen;
    std::thread::id worker;
    for (int i = 0; i < 1000; ++i) queue.async([&, i] { seen.push_back(i); });
    // sync returns after its job has run on the worker. Because the queue is serial, all 1000
    // async jobs have run by then, in the order they were given.
    queue.sync([&] { worker = std::this_thread::get_id(); });
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_NE(worker, std::this_thread::get_id());
    // sync from the queue itself runs inline instead of deadlocking
    bool inner = false;
    queue.sync([&] { queue.sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);
}

TEST(RealQueues, MainLoopRunsDelayedJobsAndStops) {
    hb::SystemClock clock;
    hb::MainLoop loop(clock);
    std::string log;
    // A timer cancelled before it is due never runs.
    hb::Timer cancelled = loop.after(0.01, [&] { log += "x"; });
    cancelled.cancel();
    loop.after(0.02, [&] {
        log += "b";
        loop.stop();
    });
    loop.async([&] { log += "a"; });
    // run keeps going until the 0.02 s job calls stop. The async job runs before it.
    loop.run();
    EXPECT_EQ(log, "ab");
}

} // namespace
