// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"
#include "platform/sim/sim_displays.h"

namespace hb {

// Modes of the in-memory displays: the current mode is read from the display's
// bounds, scale and refresh rate, the list is its `modes`.
class SimDisplayModes final : public DisplayModes {
public:
    explicit SimDisplayModes(SimDisplays& displays) : displays_(displays) {}

    std::optional<DisplayMode> currentMode(DisplayID id) override;
    std::vector<DisplayMode> allModes(DisplayID id) override;

private:
    SimDisplays& displays_;
};

} // namespace hb
