// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"
#include "platform/x11/x11_connection.h"

namespace hb {

// Modes of RandR outputs (display identifiers are output XIDs). Main thread only.
class X11DisplayModes final : public DisplayModes {
public:
    explicit X11DisplayModes(X11Connection& x) : x_(x) {}

    std::optional<DisplayMode> currentMode(DisplayID id) override;
    std::vector<DisplayMode> allModes(DisplayID id) override;

private:
    X11Connection& x_;
};

} // namespace hb
