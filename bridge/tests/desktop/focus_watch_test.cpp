// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"
#include "support/child_program.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace hbtest {
namespace {

const char* busLauncher = "/usr/libexec/at-spi-bus-launcher";
const char* witnessTitle = "halvek-focus-witness";

struct Frame {
    double x = 0, y = 0, w = 0, h = 0;
};

// "focused NAME X Y W H" from the witness.
Frame focus(ChildProgram& witness, const std::string& name) {
    witness.writeLine("focus " + name);
    auto line = witness.waitForLine("focused " + name);
    EXPECT_TRUE(line) << "the witness did not focus " << name;
    Frame f;
    if (line) std::istringstream(line->substr(9 + name.size())) >> f.x >> f.y >> f.w >> f.h;
    return f;
}

// A session bus, the accessibility bus and a GTK window on a fresh X server; the real
// hostbridge watches the focus through AT-SPI.
TEST(FocusWatchDesktop, ReportsTextSecureAndNothingWithTheCaretLine) {
    if (!haveProgram("Xvfb") || !haveProgram("dbus-launch") || !haveProgram("xdotool") ||
        !std::filesystem::exists(busLauncher) ||
        std::system("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null") != 0)
        GTEST_SKIP() << "needs Xvfb, dbus-launch, xdotool, at-spi2-core and python3-gi with GTK 3";

    XServer x;
    ASSERT_TRUE(x.running());
    SessionBus bus(x.name());
    ASSERT_TRUE(bus.running());
    std::map<std::string, std::optional<std::string>> env = {
        {"DISPLAY", x.name()}, {"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"AT_SPI_BUS_ADDRESS", std::nullopt}};

    ChildProgram a11y({busLauncher, "--launch-immediately"}, env);
    bool answering = false;
    for (int i = 0; i < 200 && !answering; ++i) {
        answering = x.run("DBUS_SESSION_BUS_ADDRESS='" + bus.address() +
                          "' timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                          "org.a11y.Bus.GetAddress 2>/dev/null")
                        .find("unix:") != std::string::npos;
        if (!answering) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(answering) << "the accessibility bus did not come up";

    auto witnessEnv = env;
    witnessEnv["GTK_MODULES"] = "gail:atk-bridge";
    witnessEnv["NO_AT_BRIDGE"] = std::nullopt;
    ChildProgram witness({"/usr/bin/python3", TEST_SOURCE_DIR "/fixtures/focus_witness.py", witnessTitle}, witnessEnv);
    ASSERT_TRUE(witness.waitForLine("ready", 20));
    x.run(std::string("timeout 10 xdotool search --name ") + witnessTitle + " windowfocus --sync");
    Frame entry = focus(witness, "entry");

    auto bridgeEnv = env;
    bridgeEnv["HOSTBRIDGE_BACKEND"] = "x11";
    BridgeProcess bridge(bridgeEnv);
    auto displays = bridge.waitFor("displays");
    ASSERT_TRUE(displays);
    double height = 0;
    for (auto& d : (*displays)["list"])
        if (d["main"] == true) height = d["h"];
    ASSERT_GT(height, 0);

    bridge.send(R"({"t":"focuswatch","on":true})");
    auto text = bridge.waitFor("focus");
    ASSERT_TRUE(text);
    EXPECT_EQ((*text)["k"], "text");
    EXPECT_EQ((*text)["raise"], true);
    EXPECT_EQ((*text)["click"], false);
    ASSERT_TRUE(text->contains("y"));
    double y = (*text)["y"].get<double>() * height;
    EXPECT_GT(y, entry.y);
    EXPECT_LE(y, entry.y + entry.h);

    focus(witness, "password");
    auto secure = bridge.waitFor("focus");
    ASSERT_TRUE(secure);
    EXPECT_EQ((*secure)["k"], "secure");
    EXPECT_EQ((*secure)["raise"], true);

    focus(witness, "button");
    auto none = bridge.waitFor("focus");
    ASSERT_TRUE(none);
    EXPECT_EQ((*none)["k"], "");
    EXPECT_EQ((*none)["raise"], false);
    EXPECT_FALSE(none->contains("y"));

    // The text view is 300 points tall with the caret on its tenth line: the line comes
    // from the caret, not from the guess of 60 points below the top.
    Frame area = focus(witness, "text");
    auto multi = bridge.waitFor("focus");
    ASSERT_TRUE(multi);
    EXPECT_EQ((*multi)["k"], "text");
    EXPECT_EQ((*multi)["raise"], true);
    ASSERT_TRUE(multi->contains("y"));
    double caret = (*multi)["y"].get<double>() * height;
    EXPECT_GT(caret, area.y + 100);
    EXPECT_LE(caret, area.y + area.h);

    // Focus on its way between fields rests elsewhere for 100 ms: each move is one message.
    // The moves start at staggered times after the last message, so that the watcher's
    // checks (every 0.3 s) fall into some of those 100 ms.
    focus(witness, "entry");
    ASSERT_TRUE(bridge.waitFor("focus"));
    for (int move = 0; move < 14; ++move) {
        std::string to = move % 2 ? "entry" : "password";
        std::this_thread::sleep_for(std::chrono::milliseconds(move * 70 % 300));
        witness.writeLine("move " + to);
        ASSERT_TRUE(witness.waitForLine("focused " + to));
        auto moved = bridge.waitFor("focus");
        ASSERT_TRUE(moved);
        EXPECT_EQ((*moved)["k"], move % 2 ? "text" : "secure") << "move " << move;
    }
    focus(witness, "text");
    auto last = bridge.waitFor("focus");
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)["k"], "text");

    // A click re-checks twice, both marked as clicks.
    bridge.send(R"({"t":"click"})");
    for (int i = 0; i < 2; ++i) {
        auto click = bridge.waitFor("focus");
        ASSERT_TRUE(click);
        EXPECT_EQ((*click)["click"], true);
        EXPECT_EQ((*click)["k"], "text");
    }
}

} // namespace
} // namespace hbtest
