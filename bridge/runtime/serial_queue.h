// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/job_agenda.h"

#include <string>
#include <thread>

namespace hb {

// A worker thread with its own serial job list ("out", "frames", "audio", "focus").
// The destructor stops the worker after the job that is running; queued jobs are dropped.
class SerialQueue final : public Queue {
public:
    SerialQueue(std::string label, const Clock& clock);
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    void async(Job job) override { agenda_.add(0, 0, std::move(job)); }
    void sync(Job job) override;
    Timer after(double seconds, Job job) override { return agenda_.add(seconds, 0, std::move(job)); }
    Timer every(double seconds, Job job) override { return agenda_.add(seconds, seconds, std::move(job)); }
    bool isCurrent() const override { return agenda_.isRunner(); }

private:
    std::string label_;
    JobAgenda agenda_;
    std::thread worker_;
};

} // namespace hb
