#include "platform/x11/x11_desktop.h"

#include "platform/sim/sim_displays.h"
#include "platform/x11/x11_display_facilities.h"
#include "platform/x11/x11_permissions.h"

namespace hb {

std::unique_ptr<Desktop> makeX11Desktop(Runtime& runtime, const Environment& env) {
    auto connection = X11Connection::open(env.get("DISPLAY").value_or(""));
    if (!connection) return nullptr;
    auto desktop = std::make_unique<X11Desktop>();
    desktop->backend = "x11";
    desktop->connection = std::move(connection);
    desktop->permissions = std::make_unique<X11Permissions>();
    // Until the XRandR display services exist the display list is a fixed in-memory one.
    desktop->displays = std::make_unique<SimDisplays>();
    addX11DisplayFacilities(*desktop);
    return desktop;
}

} // namespace hb
