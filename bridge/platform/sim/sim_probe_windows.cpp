// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_probe_windows.h"

namespace hb {

// Every window writes straight into the one shared State, so state() shows the most recent
// window's frame and colour. Each new window starts black and adds one to `made`.
class SimProbeWindows::Window final : public ProbeWindow {
public:
    Window(std::shared_ptr<State> state, Rect frame) : state_(std::move(state)) {
        state_->shown = true;
        state_->frame = frame;
        state_->white = false;
        ++state_->made;
    }
    // Destroying any window hides the square, even when a newer window is still alive, because all
    // windows share one State.
    ~Window() override { state_->shown = false; }
    Rect frame() const override { return state_->frame; }
    void setFrame(Rect frame) override { state_->frame = frame; }
    // Every call counts as a flip, even one that leaves the colour unchanged.
    void setWhite(bool white) override {
        state_->white = white;
        ++state_->flips;
    }

private:
    std::shared_ptr<State> state_;
};

std::unique_ptr<ProbeWindow> SimProbeWindows::make(Rect frame) {
    // Any non-empty refusal makes this return null.
    if (!state_->refusal.empty()) return nullptr;
    return std::make_unique<Window>(state_, frame);
}

} // namespace hb
