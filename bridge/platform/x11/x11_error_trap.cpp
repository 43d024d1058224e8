#include "platform/x11/x11_error_trap.h"

#include <atomic>
#include <mutex>

namespace hb {

namespace {
// Xlib has one handler per process; traps nest only through this lock.
std::recursive_mutex trapLock;
std::atomic<int> errors{0};

int record(Display*, XErrorEvent*) {
    ++errors;
    return 0;
}
} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    trapLock.lock();
    XSync(display_, False);
    errors = 0;
    previous_ = XSetErrorHandler(record);
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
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
