// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_desktop.h"

#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/linux_video_compression.h"
#include "platform/linux/pulse_sound_capture.h"
#include "platform/wlroots/wlroots_display_facilities.h"
#include "platform/wlroots/wlroots_event_sink.h"
#include "platform/wlroots/wlroots_pasteboard.h"
#include "platform/wlroots/wlroots_probe_windows.h"
#include "platform/wlroots/wlroots_screen_capture.h"
#include "platform/wlroots/wlroots_virtual_displays.h"
#include "platform/wlroots/wlroots_workspace.h"

namespace hb {

std::unique_ptr<Desktop> makeWlrootsDesktop(Runtime& runtime, const Environment& env, std::string& whyNot) {
    std::string socket = env.get("WAYLAND_DISPLAY").value_or("");
    if (socket.empty()) {
        whyNot = "WAYLAND_DISPLAY names no Wayland compositor";
        return nullptr;
    }
    auto connection = WaylandConnection::open(socket, whyNot);
    if (!connection) return nullptr;
    if (auto missing = connection->missingProtocols(); !missing.empty()) {
        whyNot = "the Wayland compositor lacks what the wlroots back-end needs: " + missing;
        return nullptr;
    }
    auto desktop = std::make_unique<WlrootsDesktop>();
    desktop->backend = "wlroots";
    desktop->connection = std::move(connection);
    WaylandConnection& wl = *desktop->connection;
    auto displays = std::make_unique<WlrootsDisplays>(wl, runtime.main);
    WlrootsDisplays& outputs = *displays;
    desktop->displays = std::move(displays);
    desktop->permissions = std::make_unique<WlrootsPermissions>();
    desktop->modes = std::make_unique<WlrootsDisplayModes>(outputs);
    desktop->configurator = std::make_unique<WlrootsDisplayConfigurator>(wl, outputs);
    std::optional<SwayIpc> sway;
    if (auto socket = env.get("SWAYSOCK"); socket && !socket->empty()) sway.emplace(*socket);
    desktop->virtualDisplays = std::make_unique<WlrootsVirtualDisplays>(wl, outputs, sway);
    desktop->colorTransfer = std::make_unique<WlrootsColorTransfer>(wl, outputs);
    desktop->shields = std::make_unique<WlrootsShieldingWindows>();
    auto sink = std::make_unique<WlrootsEventSink>(wl, outputs, runtime.clock);
    desktop->keyboardLayout = std::make_unique<WlrootsKeyboardLayout>(sink->keymaps());
    desktop->cursor = std::make_unique<WlrootsCursor>(*sink);
    desktop->eventSink = std::move(sink);
    desktop->capture = std::make_unique<WlrootsScreenCapture>(runtime, outputs, socket);
    desktop->compression = makeLinuxVideoCompression();
    desktop->probeWindows = std::make_unique<WlrootsProbeWindows>(wl, outputs);
    desktop->sound = std::make_unique<PulseSoundCapture>(runtime, outputs);
    desktop->pasteboard = WlrootsPasteboard::open(wl);
    if (!desktop->pasteboard) {
        whyNot = "the Wayland compositor lacks data control (wlr-data-control)";
        return nullptr;
    }
    // AT-SPI answers on the session bus; an X display is only where it may be published.
    desktop->accessibility = std::make_unique<AtspiAccessibility>(env.get("DISPLAY").value_or(""));
    desktop->workspace = std::make_unique<WlrootsWorkspace>(wl, runtime.main, env, sway);
    wl.watch(runtime.main);
    return desktop;
}

} // namespace hb
