// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/probe_window.h"
#include "platform/x11/x11_connection.h"

namespace hb {

// The probe square as an override-redirect window: no window manager moves, frames
// or focuses it, and an empty input shape lets the mouse through. Main thread.
class X11ProbeWindows final : public ProbeWindows {
public:
    explicit X11ProbeWindows(X11Connection& connection) : connection_(connection) {}
    std::unique_ptr<ProbeWindow> make(Rect frame) override;

private:
    X11Connection& connection_;
};

} // namespace hb
