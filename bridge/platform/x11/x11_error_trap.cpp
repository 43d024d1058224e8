// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_error_trap.h"

#include <atomic>
#include <mutex>

namespace hb {

namespace {
// Xlib has one handler per process; traps nest only through this lock.
std::recursive_mutex trapLock;
std::atomic<int> errors{0};
// Errors of other connections (capture, input) still go to the handler that was set.
std::atomic<Display*> trapped{nullptr};
std::atomic<int (*)(Display*, XErrorEvent*)> outer{nullptr};

int record(Display* display, XErrorEvent* error) {
    if (display != trapped.load()) {
        auto handler = outer.load();
        return handler ? handler(display, error) : 0;
    }
    ++errors;
    return 0;
}
} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    trapLock.lock();
    XSync(display_, False);
    errors = 0;
    previous_ = XSetErrorHandler(record);
    if (previous_ != record) outer = previous_;
    trapped = display_;
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
    if (previous_ != record) trapped = nullptr;
    trapLock.unlock();
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return errors > 0;
}

void X11ErrorTrap::reset() {
    XSync(display_, False);
    errors = 0;
}

} // namespace hb
