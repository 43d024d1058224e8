// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/probe_window.h"

#include <memory>

namespace hb {

// The probe square of the sim desktop: the capture paints it into the pictures.
class SimProbeWindows final : public ProbeWindows {
public:
    struct State {
        bool shown = false;
        Rect frame;
        bool white = false;
        int made = 0;
        int flips = 0;
        std::string refusal; // not "": no window, for this reason
    };

    std::unique_ptr<ProbeWindow> make(Rect frame) override;
    std::string unavailable() const override { return state_->refusal; }
    const State& state() const { return *state_; }
    // Makes this desktop one that shows no probe square, for `why`.
    void refuse(std::string why) { state_->refusal = std::move(why); }

private:
    class Window;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace hb
