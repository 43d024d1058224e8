#include "platform/x11/x11_display_facilities.h"

#include "platform/sim/sim_color_transfer.h"
#include "platform/sim/sim_display_configurator.h"
#include "platform/sim/sim_display_modes.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_shielding_windows.h"
#include "platform/sim/sim_virtual_displays.h"

namespace hb {

void addX11DisplayFacilities(X11Desktop& desktop) {
    // Temporary: over the stand-in display list until the XRandR facilities exist.
    auto& displays = static_cast<SimDisplays&>(*desktop.displays);
    desktop.modes = std::make_unique<SimDisplayModes>(displays);
    desktop.configurator = std::make_unique<SimDisplayConfigurator>(displays);
    desktop.virtualDisplays = std::make_unique<SimVirtualDisplays>(displays);
    desktop.colorTransfer = std::make_unique<SimColorTransfer>(displays);
    desktop.shields = std::make_unique<SimShieldingWindows>();
}

} // namespace hb
