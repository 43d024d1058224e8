// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/display_list.h"
#include "platform/probe_window.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/queue.h"
#include "stream/probe_clock.h"

#include <memory>

namespace hb {

// The latency probe's square in the top-left corner of the target display: shown
// white or black on request, taken away 3 seconds after the last flip. Main thread.
class Probe final : public ProbeControl {
public:
    // A flip that finds no square to show answers with a "probe" error on `out`.
    Probe(ProbeWindows& windows, DisplayList& displays, ProbeClock& clock, Queue& main, Emitter& out)
        : windows_(windows), displays_(displays), clock_(clock), main_(main), out_(out) {}
    ~Probe() override { forget_.cancel(); }

    void asked(bool white) override { clock_.asked(white); }
    void flip(bool white) override;
    void hide() override;

    bool shown() const { return window_ != nullptr; }
    static constexpr double side = 96.0;

private:
    std::optional<Rect> wantedFrame();
    void place();

    ProbeWindows& windows_;
    DisplayList& displays_;
    ProbeClock& clock_;
    Queue& main_;
    Emitter& out_;
    std::unique_ptr<ProbeWindow> window_;
    Timer forget_;
};

} // namespace hb
