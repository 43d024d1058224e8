#include "platform/x11/x11_connection.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace hb {

namespace {
// Xlib's own handler ends the process. A window that vanished between two requests is
// an everyday event here, so errors are only reported when debugging.
int reportXError(Display* display, XErrorEvent* error) {
    if (std::getenv("OSTRANE_DEBUG")) {
        char text[256] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::fprintf(stderr, "hostbridge: X error: %s (request %d.%d)\n", text, error->request_code, error->minor_code);
    }
    return 0;
}
} // namespace

std::unique_ptr<X11Connection> X11Connection::open(const std::string& name) {
    static std::once_flag threads;
    std::call_once(threads, [] {
        XInitThreads();
        XSetErrorHandler(reportXError);
    });
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}

} // namespace hb
