// An X server that goes away under a running hostbridge: it ends with the status that tells
// the server the desktop is not available, and a start without it is refused the same way.
#include "support/bridge_process.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/wait.h>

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

    auto again = runBridgeToEnd(env);
    EXPECT_EQ(again.status && WIFEXITED(*again.status) ? WEXITSTATUS(*again.status) : -1, 69);
    EXPECT_EQ(again.errors, "hostbridge: cannot reach the X display \"" + name + "\" named by DISPLAY\n");
    EXPECT_TRUE(again.frames.empty());
}

} // namespace
} // namespace hbtest
