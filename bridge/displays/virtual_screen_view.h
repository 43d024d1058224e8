// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

namespace hb {

// What the display list and capture need of the virtual screen: its display (0 while
// there is none), the pixel width and refresh rate of its mode, and the repair after
// configuration changes.
class VirtualScreenView {
public:
    virtual ~VirtualScreenView() = default;
    virtual DisplayID id() const = 0;
    virtual int pixelWidth() const = 0; // 0 while there is none
    virtual int refresh() const = 0;    // Hz given to its mode
    virtual void repairIfNeeded() = 0;
};

// Stands in until a virtual screen exists in the build.
class NoVirtualScreen final : public VirtualScreenView {
public:
    DisplayID id() const override { return 0; }
    int pixelWidth() const override { return 0; }
    int refresh() const override { return 60; }
    void repairIfNeeded() override {}
};

} // namespace hb
