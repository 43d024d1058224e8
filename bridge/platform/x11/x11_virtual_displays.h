// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/virtual_displays.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_display_configurator.h"

namespace hb {

// Virtual displays as spare RandR outputs: an output that is off and disconnected (or
// one a hostbridge gave back) is marked as ours (the output property HALVEK_VIRTUAL),
// given a mode of the asked size created through RandR, and switched on beside the
// others; destroying the display switches it off, deletes its mode and marks it as a
// spare again (HALVEK_SPARE). X does not remove outputs, so giving back is all there is.
// Without a spare output no display can be made. A high-density request makes a mode of
// twice the size in pixels, since X has no backing scale. Main thread only.
class X11VirtualDisplays final : public VirtualDisplays {
public:
    X11VirtualDisplays(X11Connection& x, X11DisplayConfigurator& configurator, X11RestoreGuard* guard)
        : x_(x), configurator_(configurator), guard_(guard) {}

    // X outputs have no scale: a mode's pixel is a point. RandR's changes are in place
    // when its requests return.
    bool has(Feature feature) override {
        return feature != Feature::backingScale && feature != Feature::settlesLater && feature != Feature::largeOnly;
    }
    std::unique_ptr<VirtualProperties> makeDescriptor() override;
    std::unique_ptr<VirtualProperties> makeSettings() override;
    std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties& descriptor) override;

private:
    X11Connection& x_;
    X11DisplayConfigurator& configurator_;
    X11RestoreGuard* guard_;
};

} // namespace hb
