// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop.h"
#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"
#include "platform/gnome/gnome_keymap.h"
#include "platform/gnome/gnome_portal_session.h"
#include "platform/gnome/gnome_remote_desktop.h"
#include "platform/linux/wayland_watch.h"

namespace hb {

struct GnomeDesktop final : Desktop {
    std::unique_ptr<GnomeBus> bus;
    GnomeDisplays* gnomeDisplays = nullptr; // owned by `displays`
    std::unique_ptr<GnomeKeymap> keymap;
    std::unique_ptr<GnomeRemoteDesktop> session;  // mutter's own interfaces,
    std::unique_ptr<GnomePortalSession> portal;    // or else the portal's
    std::unique_ptr<WaylandWatch> compositorWatch; // the portal's road says nothing when the compositor goes

    // The facilities borrow the bus, the displays and the session: they go first,
    // then the session, and the bus last (the base's members would outlive ours).
    ~GnomeDesktop() override {
        sound.reset();
        pasteboard.reset();
        eventSink.reset();
        keyboardLayout.reset();
        cursor.reset();
        capture.reset();
        virtualDisplays.reset();
        configurator.reset();
        modes.reset();
        session.reset();
        displays.reset();
        portal.reset();
    }
};

} // namespace hb
