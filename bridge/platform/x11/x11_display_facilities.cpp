// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_display_facilities.h"

#include "platform/x11/x11_color_transfer.h"
#include "platform/x11/x11_display_configurator.h"
#include "platform/x11/x11_display_modes.h"
#include "platform/x11/x11_displays.h"
#include "platform/x11/x11_shielding_windows.h"
#include "platform/x11/x11_virtual_displays.h"

namespace hb {

void addX11DisplayFacilities(X11Desktop& desktop, const std::string& displayName) {
    X11Connection& x = *desktop.connection;
    auto configurator = std::make_unique<X11DisplayConfigurator>(x, std::make_unique<X11RestoreGuard>(displayName));
    X11RestoreGuard* guard = configurator->guard();
    if (auto* displays = dynamic_cast<X11Displays*>(desktop.displays.get()))
        configurator->onChange([displays] { displays->invalidate(); });
    desktop.virtualDisplays = std::make_unique<X11VirtualDisplays>(x, *configurator, guard);
    desktop.configurator = std::move(configurator);
    desktop.modes = std::make_unique<X11DisplayModes>(x);
    desktop.colorTransfer = std::make_unique<X11ColorTransfer>(x, guard);
    desktop.shields = std::make_unique<X11ShieldingWindows>();
}

} // namespace hb
