// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_probe_windows.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shapeconst.h>

#include <cmath>

namespace hb {

namespace {

class X11ProbeWindow final : public ProbeWindow {
public:
    X11ProbeWindow(X11Connection& connection, Rect frame) : connection_(connection), frame_(frame) {
        Display* dpy = connection_.display();
        int screen = DefaultScreen(dpy);
        XSetWindowAttributes a;
        a.override_redirect = True;
        a.background_pixel = BlackPixel(dpy, screen);
        a.border_pixel = 0;
        window_ = XCreateWindow(dpy, connection_.root(), int(std::lround(frame.x)), int(std::lround(frame.y)),
                                unsigned(std::lround(frame.width)), unsigned(std::lround(frame.height)), 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWBorderPixel, &a);
        XStoreName(dpy, window_, "Halvek probe");
        int event = 0, error = 0;
        if (XFixesQueryExtension(dpy, &event, &error)) {
            XserverRegion none = XFixesCreateRegion(dpy, nullptr, 0);
            XFixesSetWindowShapeRegion(dpy, window_, ShapeInput, 0, 0, none);
            XFixesDestroyRegion(dpy, none);
        }
        XMapRaised(dpy, window_);
        XFlush(dpy);
    }
    ~X11ProbeWindow() override {
        XDestroyWindow(connection_.display(), window_);
        XFlush(connection_.display());
    }

    Rect frame() const override { return frame_; }
    void setFrame(Rect frame) override {
        frame_ = frame;
        XMoveResizeWindow(connection_.display(), window_, int(std::lround(frame.x)), int(std::lround(frame.y)),
                          unsigned(std::lround(frame.width)), unsigned(std::lround(frame.height)));
        XFlush(connection_.display());
    }
    void setWhite(bool white) override {
        Display* dpy = connection_.display();
        int screen = DefaultScreen(dpy);
        XSetWindowBackground(dpy, window_, white ? WhitePixel(dpy, screen) : BlackPixel(dpy, screen));
        XRaiseWindow(dpy, window_);
        XClearWindow(dpy, window_);
        // Pushed to the server now: the probe measures from this moment.
        XSync(dpy, False);
    }

private:
    X11Connection& connection_;
    Rect frame_;
    Window window_ = 0;
};

} // namespace

std::unique_ptr<ProbeWindow> X11ProbeWindows::make(Rect frame) {
    return std::make_unique<X11ProbeWindow>(connection_, frame);
}

} // namespace hb
