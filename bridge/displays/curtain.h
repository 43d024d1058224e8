// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/virtual_screen_view.h"
#include "platform/color_transfer.h"
#include "runtime/emitter.h"
#include "platform/displays.h"
#include "platform/shielding_windows.h"
#include "runtime/shared_state.h"

#include <memory>
#include <vector>

namespace hb {

// The privacy curtain: the physical displays go black for people in the room while
// capture still sees the desktop. Main thread only.
class Curtain {
public:
    Curtain(DisplayServices& displays, ColorTransfer& colors, ShieldingWindows& shields, SharedState& shared,
            const VirtualScreenView& virtualScreen, Emitter& out)
        : displays_(displays), colors_(colors), shields_(shields), shared_(shared), virtualScreen_(virtualScreen),
          out_(out) {}

    // Puts the curtain up or takes it down according to SharedState::curtainOn; again
    // after a configuration change, so new or changed displays are covered too. A
    // display that cannot be blacked out is reported with the "curtain" error, once
    // until the curtain comes down: the room would see it while the user thinks it dark.
    void apply();

    size_t windows() const { return curtains_.size(); }

private:
    DisplayServices& displays_;
    ColorTransfer& colors_;
    ShieldingWindows& shields_;
    SharedState& shared_;
    const VirtualScreenView& virtualScreen_;
    Emitter& out_;
    bool refusalSent_ = false;
    std::vector<std::unique_ptr<ShieldingWindow>> curtains_;
};

} // namespace hb
