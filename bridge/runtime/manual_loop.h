// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/clock.h"
#include "runtime/queue.h"
#include "runtime/runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hb {

// A deterministic stand-in for the main loop and every serial queue, for tests.
// Time only moves in advance(); all jobs of all queues run on the calling thread,
// in order of due time and then submission.
class ManualLoop {
public:
    ManualLoop();
    ~ManualLoop();

    const Clock& clock() const;
    double now() const;
    Queue& main();
    Queue& background();
    std::unique_ptr<Queue> makeQueue(const std::string& label);
    // A Runtime whose queues all run on this loop.
    Runtime& runtime();

    // Runs every job that is due now, including jobs those jobs add for now.
    void runReady();
    // Moves the clock forward by `seconds`, running each job at its due time.
    void advance(double seconds);
    // Number of jobs waiting, cancelled ones not counted.
    size_t pending() const;

    struct Agenda;

private:
    std::shared_ptr<Agenda> agenda_;
    std::unique_ptr<Queue> main_;
    std::unique_ptr<Queue> background_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace hb
