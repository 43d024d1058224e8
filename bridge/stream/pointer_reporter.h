// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/display_list.h"
#include "platform/cursor.h"
#include "runtime/clock.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/queue.h"

#include <cstdint>
#include <functional>

namespace hb {

// While a stream runs: "cur" with the pointer's place on the target display after
// every change (and at once after the device's own moves), "curimg" when its shape
// changes. Main thread.
class PointerReporter final : public PointerReports {
public:
    // `ownMoveAt`: uptime of the last pointer move hostbridge injected.
    PointerReporter(Cursor& cursor, DisplayList& displays, std::function<double()> ownMoveAt, Emitter& out,
                    Queue& main, const Clock& clock)
        : cursor_(cursor), displays_(displays), ownMoveAt_(std::move(ownMoveAt)), out_(out), main_(main),
          clock_(clock) {}
    ~PointerReporter() override { timer_.cancel(); }

    void start();
    void stop();
    bool reporting() const { return timer_.pending(); }

    void setSequence(int64_t seq, int64_t owner) override {
        seq_ = seq;
        owner_ = owner;
    }
    void report(Point at, bool force) override;

private:
    void poll();
    void lookAtShape();

    Cursor& cursor_;
    DisplayList& displays_;
    std::function<double()> ownMoveAt_;
    Emitter& out_;
    Queue& main_;
    const Clock& clock_;
    Timer timer_;
    Point last_{-1, -1};
    uint64_t lastShape_ = 0;
    int64_t tick_ = 0;
    int64_t seq_ = 0;
    int64_t owner_ = 0;
};

} // namespace hb
