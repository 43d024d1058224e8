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
    };

    std::unique_ptr<ProbeWindow> make(Rect frame) override;
    const State& state() const { return *state_; }

private:
    class Window;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace hb
