// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/scheduler.h"

#include <QObject>

#include <chrono>

namespace halvek {

// Timers on Qt's event loop of the thread that made it (the main thread).
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    double now() const override;
    Timer after(double seconds, std::function<void()> job) override;
    Timer every(double seconds, std::function<void()> job) override;
    void post(std::function<void()> job) override;

private:
    QObject context_;
    std::chrono::steady_clock::time_point origin_;
};

} // namespace halvek
