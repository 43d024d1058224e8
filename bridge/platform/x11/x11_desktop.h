#pragma once

#include "platform/desktop.h"
#include "platform/x11/x11_connection.h"

namespace hb {

struct X11Desktop final : Desktop {
    std::unique_ptr<X11Connection> connection;
};

} // namespace hb
