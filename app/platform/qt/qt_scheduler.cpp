// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_scheduler.h"

#include <QMetaObject>
#include <QTimer>

namespace halvek {

// now() counts seconds from construction on the monotonic clock, so changes to the wall clock do
// not move it.
QtScheduler::QtScheduler() : origin_(std::chrono::steady_clock::now()) {}

double QtScheduler::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

Timer QtScheduler::after(double seconds, std::function<void()> job) {
    auto cancelled = std::make_shared<bool>(false);
    // Seconds round to the nearest millisecond: 1.2345 becomes 1235 ms. With `context_` as the
    // receiver, jobs still pending are dropped when the scheduler is destroyed.
    QTimer::singleShot(std::chrono::milliseconds(long(seconds * 1000 + 0.5)), Qt::PreciseTimer, &context_,
                       [cancelled, job = std::move(job)] {
                           if (*cancelled) return;
                           *cancelled = true;  // started: no longer pending
                           job();
                       });
    return Timer(cancelled);
}

Timer QtScheduler::every(double seconds, std::function<void()> job) {
    auto cancelled = std::make_shared<bool>(false);
    auto* timer = new QTimer(&context_);
    timer->setInterval(std::chrono::milliseconds(long(seconds * 1000 + 0.5)));
    // A cancelled repeating timer is noticed only at its next tick, when it stops and deletes
    // itself.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, cancelled, job = std::move(job)] {
        if (*cancelled) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        job();
    });
    timer->start();
    return Timer(cancelled);
}

void QtScheduler::post(std::function<void()> job) {
    // Queued, so the job runs on a later turn of the event loop and never inside the caller.
    QMetaObject::invokeMethod(&context_, std::move(job), Qt::QueuedConnection);
}

} // namespace halvek
