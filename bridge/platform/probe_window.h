// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <memory>
#include <string>

namespace hb {

// The latency probe's square: a borderless, opaque window above everything, that
// ignores the mouse. Main thread.
class ProbeWindow {
public:
    virtual ~ProbeWindow() = default;
    virtual Rect frame() const = 0;
    // Global points, top-left origin.
    virtual void setFrame(Rect frame) = 0;
    // Paints the whole square white or black and pushes the change to the screen at once.
    virtual void setWhite(bool white) = 0;
};

class ProbeWindows {
public:
    virtual ~ProbeWindows() = default;
    // A new window, shown in front without taking the focus, black; dropping it removes it.
    // Null when it cannot be made.
    virtual std::unique_ptr<ProbeWindow> make(Rect frame) = 0;
    // Why this desktop never gives one, in words for the user; "" when it may.
    virtual std::string unavailable() const { return ""; }
};

} // namespace hb
