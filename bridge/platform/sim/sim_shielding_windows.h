// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/shielding_windows.h"

#include <map>

namespace hb {

// Records the shielding windows on screen (by a running number) and the activation policy.
class SimShieldingWindows final : public ShieldingWindows {
public:
    std::unique_ptr<ShieldingWindow> cover(const Rect& frame) override {
        int number = ++made;
        shown[number] = frame;
        return std::make_unique<Window>(*this, number);
    }
    void becomeAccessory() override { accessory = true; }

    std::map<int, Rect> shown;
    int made = 0;
    bool accessory = false;

private:
    class Window final : public ShieldingWindow {
    public:
        Window(SimShieldingWindows& owner, int number) : owner_(owner), number_(number) {}
        ~Window() override { owner_.shown.erase(number_); }

    private:
        SimShieldingWindows& owner_;
        int number_;
    };
};

} // namespace hb
