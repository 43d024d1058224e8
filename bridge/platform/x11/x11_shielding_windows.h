// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/shielding_windows.h"

namespace hb {

// X has no way to keep a window out of screen capture: a covering window would black
// out the stream as well. So no window is made; the gamma ramps alone do the curtain.
class X11ShieldingWindows final : public ShieldingWindows {
public:
    std::unique_ptr<ShieldingWindow> cover(const Rect&) override { return nullptr; }
    // No Dock on X.
    void becomeAccessory() override {}
};

} // namespace hb
