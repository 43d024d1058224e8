#include "platform/x11/x11_connection.h"

#include <mutex>

namespace hb {

std::unique_ptr<X11Connection> X11Connection::open(const std::string& name) {
    static std::once_flag threads;
    std::call_once(threads, [] { XInitThreads(); });
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}

} // namespace hb
