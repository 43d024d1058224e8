// SPDX-License-Identifier: GPL-3.0-or-later
// The XRandR display services through the built hostbridge, on Xorg with the dummy
// driver (several outputs, real modes), changed from outside with xrandr.
#include "support/bridge_process.h"
#include "support/x_server.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace hbtest {
namespace {

// Output XIDs by name, as a client of the server sees them.
std::map<std::string, unsigned long> outputIds(const std::string& display) {
    std::map<std::string, unsigned long> ids;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return ids;
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d))) {
        for (int i = 0; i < res->noutput; ++i) {
            if (XRROutputInfo* info = XRRGetOutputInfo(d, res, res->outputs[i])) {
                ids[std::string(info->name, size_t(info->nameLen))] = res->outputs[i];
                XRRFreeOutputInfo(info);
            }
        }
        XRRFreeScreenResources(res);
    }
    XCloseDisplay(d);
    return ids;
}

void markVirtual(const std::string& display, unsigned long output) {
    Display* d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr);
    Atom marker = XInternAtom(d, "HALVEK_VIRTUAL", False);
    long one = 1;
    XRRChangeOutputProperty(d, output, marker, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&one),
                            1);
    XSync(d, False);
    XCloseDisplay(d);
}

class DisplaysOnX : public ::testing::Test {
protected:
    std::unique_ptr<XServer> server;
    std::unique_ptr<BridgeProcess> bridge;

    void SetUp() override {
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<XServer>(XServer::Kind::dummy, 4096, 2160);
        ASSERT_TRUE(server->running());
        server->run("timeout 10 xrandr --output DUMMY0 --mode 1920x1080 >/dev/null 2>&1");
        bridge = std::make_unique<BridgeProcess>(std::map<std::string, std::optional<std::string>>{
            {"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", server->name()}});
    }

    // The next "displays" list with `count` entries, within `seconds`.
    nlohmann::json listOf(size_t count, double seconds = 6) {
        for (;;) {
            auto message = bridge->waitFor("displays", seconds);
            if (!message) return nlohmann::json();
            if ((*message)["list"].size() == count) return (*message)["list"];
        }
    }
};

TEST_F(DisplaysOnX, ListsOutputsAndFollowsChangesMirrorsAndVirtualMarks) {
    auto ids = outputIds(server->name());
    ASSERT_TRUE(ids.count("DUMMY0") && ids.count("DUMMY1") && ids.count("DUMMY2"));

    auto list = listOf(1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], nlohmann::json({{"id", ids["DUMMY0"]}, {"name", "DUMMY0"}, {"w", 1920}, {"h", 1080},
                                       {"main", true}}));

    // A second output beside the first: reported about a second after the change, unasked.
    server->run("timeout 10 xrandr --addmode DUMMY1 1280x800");
    server->run("timeout 10 xrandr --output DUMMY1 --mode 1280x800 --right-of DUMMY0");
    list = listOf(2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], nlohmann::json({{"id", ids["DUMMY1"]}, {"name", "DUMMY1"}, {"w", 1280}, {"h", 800},
                                       {"main", false}}));

    // A mirror of it is listed too.
    server->run("timeout 10 xrandr --addmode DUMMY2 1280x800");
    server->run("timeout 10 xrandr --output DUMMY2 --mode 1280x800 --same-as DUMMY1");
    list = listOf(3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]["id"], ids["DUMMY2"]);

    // An output carrying our virtual-screen mark is never listed.
    markVirtual(server->name(), ids["DUMMY1"]);
    list = listOf(2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], ids["DUMMY0"]);
    EXPECT_EQ(list[1]["id"], ids["DUMMY2"]);
}

TEST_F(DisplaysOnX, PointerMovesBetweenOutputsAndAbsoluteMovesFollowTheViewedDisplay) {
    server->run("timeout 10 xrandr --addmode DUMMY1 1280x800");
    server->run("timeout 10 xrandr --output DUMMY1 --mode 1280x800 --right-of DUMMY0");
    auto ids = outputIds(server->name());
    ASSERT_EQ(listOf(2).size(), 2u);

    // The stream command names the viewed display; absolute moves land on it.
    bridge->send(R"({"t":"stream","on":true,"d":)" + std::to_string(ids["DUMMY1"]) + "}");
    bridge->send(R"({"t":"moveTo","x":1,"y":1})");
    bridge->send(R"({"t":"displays"})");
    ASSERT_TRUE(bridge->waitFor("displays"));
    EXPECT_EQ(server->run("timeout 10 xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"), "X=3199 Y=799 ");

    // Relative moves cross into the neighbour unclamped, and stop at the neighbour's edges.
    bridge->send(R"({"t":"moveTo","x":0,"y":0})");
    bridge->send(R"({"t":"move","dx":-200,"dy":900})");
    bridge->send(R"({"t":"displays"})");
    ASSERT_TRUE(bridge->waitFor("displays"));
    EXPECT_EQ(server->run("timeout 10 xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"), "X=1720 Y=900 ");
    bridge->send(R"({"t":"move","dx":5000,"dy":-5000})");
    bridge->send(R"({"t":"displays"})");
    ASSERT_TRUE(bridge->waitFor("displays"));
    EXPECT_EQ(server->run("timeout 10 xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"), "X=1919 Y=0 ");
}

} // namespace
} // namespace hbtest
