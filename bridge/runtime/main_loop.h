// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/job_agenda.h"

namespace hb {

// The main run loop: every command, timer and display callback runs here.
// run() takes over the calling thread until stop().
class MainLoop final : public Queue {
public:
    explicit MainLoop(const Clock& clock) : agenda_(clock) {}

    void run() { agenda_.run(); }
    void stop() { agenda_.stop(); }

    void async(Job job) override { agenda_.add(0, 0, std::move(job)); }
    void sync(Job job) override;
    Timer after(double seconds, Job job) override { return agenda_.add(seconds, 0, std::move(job)); }
    Timer every(double seconds, Job job) override { return agenda_.add(seconds, seconds, std::move(job)); }
    bool isCurrent() const override { return agenda_.isRunner(); }

private:
    JobAgenda agenda_;
};

} // namespace hb
