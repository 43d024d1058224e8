// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 input back-end in this process, against a real Xvfb: what an outside client
// sees of keymap changes, resources and window-manager requests.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "input/layout.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_event_sink.h"
#include "platform/x11/x11_keyboard_layout.h"
#include "platform/x11/x11_keymap.h"
#include "runtime/manual_loop.h"
#include "support/x_server.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <memory>

namespace hbtest {
namespace {

using namespace hb;

class X11BackEnd : public ::testing::Test {
protected:
    std::unique_ptr<XServer> server;
    ManualLoop loop;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11Keymap> keymap;
    std::unique_ptr<X11EventSink> sink;
    Display* outside = nullptr; // another client of the same server

    void SetUp() override {
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<XServer>(XServer::Kind::xvfb, 1280, 800);
        ASSERT_TRUE(server->running());
        connection = X11Connection::open(server->name());
        ASSERT_TRUE(connection);
        keymap = std::make_unique<X11Keymap>(connection->display());
        sink = std::make_unique<X11EventSink>(connection->display(), *keymap, loop.main(), loop.clock());
        outside = XOpenDisplay(server->name().c_str());
        ASSERT_NE(outside, nullptr);
    }

    void TearDown() override {
        sink.reset();
        if (outside) XCloseDisplay(outside);
    }

    // Keycodes on which the server's keymap has `sym` now.
    std::vector<int> keycodesOf(KeySym sym) {
        XSync(connection->display(), False);
        int min, max, per;
        XDisplayKeycodes(outside, &min, &max);
        KeySym* syms = XGetKeyboardMapping(outside, KeyCode(min), max - min + 1, &per);
        std::vector<int> found;
        for (int kc = min; kc <= max; ++kc)
            for (int i = 0; i < per; ++i)
                if (syms[(kc - min) * per + i] == sym) {
                    found.push_back(kc);
                    break;
                }
        XFree(syms);
        return found;
    }
};

TEST_F(X11BackEnd, SpareKeycodesHoldACharacterForTwoIdleSecondsThenGoBack) {
    InputEvent euro;
    euro.type = eventtype::keyDown;
    euro.text = u"€";
    ASSERT_TRUE(keycodesOf(XK_EuroSign).empty());
    sink->post(euro);
    auto mapped = keycodesOf(XK_EuroSign);
    ASSERT_EQ(mapped.size(), 1u);
    loop.advance(1.5);
    sink->post(euro); // typed again: the same keycode, and the hold starts over
    EXPECT_EQ(keycodesOf(XK_EuroSign), mapped);
    loop.advance(1.9);
    EXPECT_EQ(keycodesOf(XK_EuroSign), mapped);
    loop.advance(0.7);
    EXPECT_TRUE(keycodesOf(XK_EuroSign).empty());
    EXPECT_EQ(loop.pending(), 0u);

    // Characters the keymap has use its own keys: nothing is remapped.
    InputEvent plain;
    plain.type = eventtype::keyDown;
    plain.text = u"a";
    sink->post(plain);
    EXPECT_EQ(loop.pending(), 0u);
}

TEST_F(X11BackEnd, DoubleClickIntervalComesFromTheResourcesWhenSet) {
    EXPECT_DOUBLE_EQ(sink->doubleClickInterval(), 0.5);
    std::string resources = "Xft.dpi:\t96\n*multiClickTime:\t250\n";
    XChangeProperty(outside, DefaultRootWindow(outside), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
    XSync(outside, False);
    EXPECT_DOUBLE_EQ(sink->doubleClickInterval(), 0.25);
    resources = "*multiClickTime: soon\n";
    XChangeProperty(outside, DefaultRootWindow(outside), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
    XSync(outside, False);
    EXPECT_DOUBLE_EQ(sink->doubleClickInterval(), 0.5);
}

TEST_F(X11BackEnd, ShowDesktopAsksTheWindowManagerToToggleIt) {
    // Stand in for a window manager: it receives the requests sent to the root window.
    Window root = DefaultRootWindow(outside);
    XSelectInput(outside, root, SubstructureRedirectMask);
    XSync(outside, False);
    Atom showing = XInternAtom(outside, "_NET_SHOWING_DESKTOP", False);
    auto nextRequest = [&]() -> long {
        XSync(connection->display(), False);
        XSync(outside, False);
        while (XPending(outside)) {
            XEvent e;
            XNextEvent(outside, &e);
            if (e.type == ClientMessage && e.xclient.message_type == showing) return e.xclient.data.l[0];
        }
        return -1;
    };
    sink->notifyDock("com.apple.showdesktop.awake");
    EXPECT_EQ(nextRequest(), 1);
    long on = 1;
    XChangeProperty(outside, root, showing, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&on), 1);
    XSync(outside, False);
    sink->notifyDock("com.apple.showdesktop.awake");
    EXPECT_EQ(nextRequest(), 0);
    sink->notifyDock("com.apple.expose.awake"); // no counterpart
    EXPECT_EQ(nextRequest(), -1);
}

TEST_F(X11BackEnd, LayoutMapsFollowTheActiveXkbLayout) {
    X11KeyboardLayout platform(*keymap);
    Layout layout(platform);
    auto us = platform.currentSource();
    ASSERT_TRUE(us);
    EXPECT_NE(us->id.find("us"), std::string::npos) << us->id;
    EXPECT_EQ(platform.translate(0, 0), std::u16string(u"a"));
    EXPECT_EQ(platform.translate(0, layoutmod::shift), std::u16string(u"A"));
    EXPECT_EQ(platform.translate(18, layoutmod::shift), std::u16string(u"!"));
    EXPECT_EQ(layout.code("a", false), std::optional<uint16_t>(0));
    EXPECT_EQ(layout.code("q", true), std::optional<uint16_t>(12));

    // On a French keyboard "a" and "q" trade places, and so do "z" and "w".
    server->run("timeout 10 setxkbmap fr");
    auto fr = platform.currentSource();
    ASSERT_TRUE(fr);
    EXPECT_NE(fr->id, us->id);
    EXPECT_EQ(layout.code("a", true), std::optional<uint16_t>(12));
    EXPECT_EQ(layout.code("q", false), std::optional<uint16_t>(0));
    EXPECT_EQ(layout.code("w", false), std::optional<uint16_t>(6));
    EXPECT_EQ(layout.code("é", false), std::optional<uint16_t>(19));
}

} // namespace
} // namespace hbtest
