// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"
#include "platform/geometry.h"

#include <optional>

namespace hb {

// What the fit keeps between commands, and when the arrangement last changed (stream
// supervision reads that to allow a fresh capture time to settle). Main thread only.
struct FitState {
    std::optional<DisplayMode> originalMode; // the user's own mode while a fit is in force
    DisplayID fittedDisplay = 0;
    double modeChangedAt = 0; // uptime
};

} // namespace hb
