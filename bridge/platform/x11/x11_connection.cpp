// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_connection.h"

#include "platform/lost_desktop.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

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

// The X server went away (it ended, or the session did). Xlib cannot go on after this;
// the status tells the server that the desktop is not there, rather than Xlib's 1.
int lostXServer(Display*) { leaveForLostDesktop("hostbridge: lost the connection to the X display\n"); }
} // namespace

std::unique_ptr<X11Connection> X11Connection::open(const std::string& name) {
    static std::once_flag threads;
    std::call_once(threads, [] {
        XInitThreads();
        XSetErrorHandler(reportXError);
        XSetIOErrorHandler(lostXServer);
    });
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::~X11Connection() {
    if (display_) XCloseDisplay(display_);
}

} // namespace hb
