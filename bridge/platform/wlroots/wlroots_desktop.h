// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop.h"
#include "platform/wlroots/wayland_connection.h"
#include "platform/wlroots/wlroots_displays.h"

namespace hb {

struct WlrootsDesktop final : Desktop {
    std::unique_ptr<WaylandConnection> connection;

    // The facilities borrow the connection: they go first, in reverse order of making.
    ~WlrootsDesktop() override {
        workspace.reset();
        probeWindows.reset();
        pasteboard.reset();
        cursor.reset();
        keyboardLayout.reset();
        eventSink.reset();
        capture.reset();
        colorTransfer.reset();
        virtualDisplays.reset();
        configurator.reset();
        modes.reset();
        displays.reset();
    }
};

} // namespace hb
