// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keymap.h"

namespace hb {

struct X11Desktop final : Desktop {
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11Keymap> keymap;

    // The facilities borrow the connection and keymap: they go first.
    ~X11Desktop() override {
        eventSink.reset();
        keyboardLayout.reset();
    }
};

} // namespace hb
