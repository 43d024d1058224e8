#include "platform/x11/x11_desktop.h"

#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/pulse_sound_capture.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_pasteboard.h"
#include "platform/x11/x11_pasteboard.h"
#include "platform/x11/x11_permissions.h"
#include "platform/x11/x11_workspace.h"

#include <cstdio>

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
    desktop->sound = std::make_unique<PulseSoundCapture>(runtime, *desktop->displays);
    desktop->pasteboard = X11Pasteboard::open(env.get("DISPLAY").value_or(""));
    if (!desktop->pasteboard) {
        // Without XFixes the clipboard cannot be watched; it then stays an in-memory one.
        if (env.has("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: no XFixes, clipboard not shared\n");
        desktop->pasteboard = std::make_unique<SimPasteboard>();
    }
    desktop->accessibility = std::make_unique<AtspiAccessibility>(env.get("DISPLAY").value_or(""));
    desktop->workspace = std::make_unique<X11Workspace>(*desktop->connection, runtime.main, env);
    return desktop;
}

} // namespace hb
