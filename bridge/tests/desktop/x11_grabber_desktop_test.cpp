// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 grabber on a real X server: changes read ahead of a picture's moment.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "platform/x11/x11_screen_grabber.h"
#include "support/x_server.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>

using namespace hb;
using namespace hbtest;

namespace {

// A client that paints the root window.
struct Painter {
    Display* dpy;
    GC gc;
    explicit Painter(const std::string& name) : dpy(XOpenDisplay(name.c_str())) {
        if (dpy) gc = XCreateGC(dpy, DefaultRootWindow(dpy), 0, nullptr);
    }
    ~Painter() {
        if (!dpy) return;
        XFreeGC(dpy, gc);
        XCloseDisplay(dpy);
    }
    void fill(PixelRect r, unsigned long rgb) {
        XSetForeground(dpy, gc, rgb);
        XFillRectangle(dpy, DefaultRootWindow(dpy), gc, r.x, r.y, unsigned(r.w), unsigned(r.h));
        XSync(dpy, False);
    }
};

int lumaAt(const Picture& p, int x, int y) { return p.plane(0)[size_t(y) * p.stride[0] + size_t(x)]; }

// Every pixel of `inner` lies in one of `outer` (the server may hand a region out in bands).
bool inside(PixelRect inner, const std::vector<PixelRect>& outer) {
    for (int y = inner.y; y < inner.y + inner.h; ++y)
        for (int x = inner.x; x < inner.x + inner.w; ++x) {
            bool in = false;
            for (const PixelRect& o : outer) in = in || (x >= o.x && y >= o.y && x < o.x + o.w && y < o.y + o.h);
            if (!in) return false;
        }
    return true;
}

} // namespace

TEST(X11Grabber, ChangesReadAheadAndLaterOnesMakeOnePictureAndAHeldPictureStaysAsItWas) {
    if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer x(XServer::Kind::xvfb, 320, 240);
    ASSERT_TRUE(x.running());
    Painter paint(x.name());
    ASSERT_TRUE(paint.dpy);
    paint.fill({0, 0, 320, 240}, 0x000000);

    CaptureConfig config;
    config.width = 320;
    config.height = 240;
    config.showsCursor = false;
    std::string error;
    auto grabber = X11ScreenGrabber::open(x.name(), Rect{0, 0, 320, 240}, config, error);
    ASSERT_TRUE(grabber) << error;
    ASSERT_TRUE(grabber->changed());
    PicturePtr first = grabber->grab(error);
    ASSERT_TRUE(first) << error;
    ASSERT_LT(lumaAt(*first, 40, 30), 30);

    // Waits until the server reports the damage that read-ahead would take.
    auto reported = [&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!grabber->damagePending()) {
            if (std::chrono::steady_clock::now() > end) return false;
            grabber->waitForEvents(-1, 0.05);
        }
        return true;
    };
    // a and c overlap in rows: the server hands their damage out in bands, and bands
    // share blocks of the capture's bookkeeping.
    const PixelRect a{16, 12, 64, 32}, b{160, 100, 32, 32}, c{250, 5, 20, 20};
    // A second picture, let go at once: read-ahead writes into it, nearly current.
    paint.fill({300, 200, 4, 4}, 0xffffff);
    ASSERT_TRUE(reported());
    ASSERT_TRUE(grabber->changed());
    ASSERT_TRUE(grabber->grab(error)) << error;

    paint.fill(a, 0x808080);
    paint.fill(c, 0xffffff);
    ASSERT_TRUE(reported());
    grabber->readAhead();
    EXPECT_FALSE(grabber->damagePending()) << "what was reported is read";
    EXPECT_LT(lumaAt(*first, 40, 30), 30) << "a picture still held is not written";

    // Changed again after it was read ahead, and a change that was not read ahead.
    paint.fill(a, 0xffffff);
    paint.fill(b, 0xffffff);
    ASSERT_TRUE(grabber->changed());
    PicturePtr second = grabber->grab(error);
    ASSERT_TRUE(second) << error;
    EXPECT_NE(second, first);
    for (PixelRect r : {a, b, c}) {
        EXPECT_GT(lumaAt(*second, r.x + r.w / 2, r.y + r.h / 2), 220) << r.x << "," << r.y;
        EXPECT_TRUE(inside(r, second->changes)) << r.x << "," << r.y << " is among the changes";
    }
    EXPECT_LT(lumaAt(*second, 120, 200), 30) << "the rest as it was";
    EXPECT_EQ(second->serial, first->serial + 2);

    // Read ahead, then nothing more: the picture still comes, and says what changed.
    first.reset();
    paint.fill(b, 0x000000);
    ASSERT_TRUE(reported());
    grabber->readAhead();
    ASSERT_TRUE(grabber->changed());
    PicturePtr third = grabber->grab(error);
    ASSERT_TRUE(third) << error;
    EXPECT_LT(lumaAt(*third, b.x + 8, b.y + 8), 30);
    EXPECT_GT(lumaAt(*third, a.x + 8, a.y + 8), 220) << "a reused picture caught up with the rest";
    EXPECT_TRUE(inside(b, third->changes));
    EXPECT_FALSE(inside(a, third->changes));
    EXPECT_FALSE(grabber->changed()) << "and then nothing";
}
