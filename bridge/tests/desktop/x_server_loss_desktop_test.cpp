// SPDX-License-Identifier: GPL-3.0-or-later
// An X server that goes away under a running hostbridge: it ends with the status that tells
// the server the desktop is not available, and a start without it is refused the same way.
#include "support/bridge_process.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace hbtest {
namespace {

TEST(XServerLoss, ALostXServerEndsHostbridgeWithStatus69AndARestartIsRefused) {
    if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    auto server = std::make_unique<XServer>(XServer::Kind::xvfb, 1280, 800);
    ASSERT_TRUE(server->running());
    std::string name = server->name();
    Env env{{"HOSTBRIDGE_BACKEND", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"DISPLAY", name},
            {"HELPER_NO_PROMPT", ""}};
    BridgeProcess bridge(env);
    ASSERT_TRUE(bridge.waitFor("displays"));
    // A stream keeps it talking to the X server.
    bridge.send(R"({"t":"stream","on":true,"codec":"jpeg","w":320,"fps":10})");
    ASSERT_TRUE(bridge.waitFor("screen", 10));

    server.reset();
    auto status = bridge.wait(10);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 69);

    // A start without a server. Not on the number just freed: a test running alongside
    // may start its own server there (servers take the lowest free number).
    int gone = 5000;
    while (access(("/tmp/.X11-unix/X" + std::to_string(gone)).c_str(), F_OK) == 0 ||
           access(("/tmp/.X" + std::to_string(gone) + "-lock").c_str(), F_OK) == 0)
        ++gone;
    const std::string goneName = std::string(":") + std::to_string(gone);
    env["DISPLAY"] = goneName;
    auto again = runBridgeToEnd(env);
    EXPECT_EQ(again.status && WIFEXITED(*again.status) ? WEXITSTATUS(*again.status) : -1, 69);
    EXPECT_EQ(again.errors, "hostbridge: cannot reach the X display \"" + goneName + "\" named by DISPLAY\n");
    EXPECT_TRUE(again.frames.empty());
}

} // namespace
} // namespace hbtest
