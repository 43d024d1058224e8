// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <memory>

namespace hb {

// A window shown above everything, the menu bar included; closing it (destroying the
// object) takes it off the screen.
class ShieldingWindow {
public:
    virtual ~ShieldingWindow() = default;
};

// Black windows that hide a screen from people in the room but not from screen
// capture. Main thread only.
class ShieldingWindows {
public:
    virtual ~ShieldingWindows() = default;
    // nullptr where the platform cannot keep a window out of screen capture: there a
    // covering window would black out the stream too.
    virtual std::unique_ptr<ShieldingWindow> cover(const Rect& frame) = 0;
    // The process shows no Dock icon while its windows are up.
    virtual void becomeAccessory() = 0;
};

} // namespace hb
