// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_desktop.h"

#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/linux_video_compression.h"
#include "platform/linux/pulse_sound_capture.h"
#include "platform/sim/sim_pasteboard.h"
#include "platform/x11/x11_cursor.h"
#include "platform/x11/x11_display_facilities.h"
#include "platform/x11/x11_displays.h"
#include "platform/x11/x11_event_sink.h"
#include "platform/x11/x11_keyboard_layout.h"
#include "platform/x11/x11_pasteboard.h"
#include "platform/x11/x11_permissions.h"
#include "platform/x11/x11_probe_windows.h"
#include "platform/x11/x11_screen_capture.h"
#include "platform/x11/x11_workspace.h"

#include <cstdio>

namespace hb {

std::unique_ptr<Desktop> makeX11Desktop(Runtime& runtime, const Environment& env, std::string& whyNot) {
    std::string name = env.get("DISPLAY").value_or("");
    if (name.empty()) {
        whyNot = "the x11 back-end needs an X display, and DISPLAY is not set";
        return nullptr;
    }
    auto connection = X11Connection::open(name);
    if (!connection) {
        whyNot = "cannot reach the X display \"" + name + "\" named by DISPLAY";
        return nullptr;
    }
    auto desktop = std::make_unique<X11Desktop>();
    desktop->backend = "x11";
    desktop->connection = std::move(connection);
    Display* display = desktop->connection->display();
    desktop->permissions = std::make_unique<X11Permissions>();
    desktop->displays = std::make_unique<X11Displays>(display, name, runtime.main);
    addX11DisplayFacilities(*desktop, name);
    desktop->keymap = std::make_unique<X11Keymap>(display);
    desktop->eventSink = std::make_unique<X11EventSink>(display, *desktop->keymap, runtime.main, runtime.clock);
    desktop->keyboardLayout = std::make_unique<X11KeyboardLayout>(*desktop->keymap);
    desktop->capture = std::make_unique<X11ScreenCapture>(runtime, *desktop->displays, env.get("DISPLAY").value_or(""));
    desktop->compression = makeLinuxVideoCompression();
    desktop->cursor = std::make_unique<X11Cursor>(*desktop->connection);
    desktop->probeWindows = std::make_unique<X11ProbeWindows>(*desktop->connection);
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
