// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace hb {

// One Xlib connection, opened with thread support. Owned by the X11 desktop;
// back-end objects borrow it.
class X11Connection {
public:
    static std::unique_ptr<X11Connection> open(const std::string& name);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

private:
    explicit X11Connection(Display* display) : display_(display) {}
    Display* display_;
};

} // namespace hb
