// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"
#include "platform/virtual_displays.h"

namespace hb {

// Virtual displays as mutter's virtual monitors: a screen-cast session recording a
// virtual monitor whose size is the one its consumer asks for. The display exists
// while this process reads its stream (the pictures are dropped; capture records the
// monitor like any other); destroying it stops the session, and the monitor goes.
// A high-density request asks for twice the size in pixels. Main thread only.
class GnomeVirtualDisplays final : public VirtualDisplays {
public:
    GnomeVirtualDisplays(GnomeBus& bus, GnomeDisplays& displays) : bus_(bus), displays_(displays) {}

    bool has(Feature) override { return true; }
    std::unique_ptr<VirtualProperties> makeDescriptor() override;
    std::unique_ptr<VirtualProperties> makeSettings() override;
    std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties& descriptor) override;

private:
    GnomeBus& bus_;
    GnomeDisplays& displays_;
};

} // namespace hb
