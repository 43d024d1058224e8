// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursor.h"
#include "platform/x11/x11_connection.h"

namespace hb {

// The pointer's place from XQueryPointer and its image from XFixes. Main thread,
// on the desktop's connection.
class X11Cursor final : public Cursor {
public:
    explicit X11Cursor(X11Connection& connection);
    std::optional<Point> position() override;
    std::optional<CursorImage> image() override;

private:
    X11Connection& connection_;
    bool fixes_ = false;
};

} // namespace hb
