// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xlib.h>

namespace hb {

// Catches the X errors of the requests made while it lives, instead of Xlib's default
// handler ending the process. Syncs on construction and on failed().
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // True when any request since construction (or since the last reset) failed.
    bool failed();
    void reset();

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

} // namespace hb
