// SPDX-License-Identifier: GPL-3.0-or-later
// The whole chain: the built Halvek (offscreen) starts the reference server, which starts
// hostbridge on its in-memory desktop. Each run gets its own port, folders and bundle, and
// everything it started is killed when a test ends, also when it fails.

#include "chain.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace halvek::test;

TEST(EndToEnd, halvekRunsTheServerWhichRunsHostbridgeAndQuittingEndsBoth) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    Chain chain;
    chain.start(0);

    ASSERT_TRUE(waitFor(30, [&] { return chain.runningPort() > 0; }))
        << "log:\n" << chain.logText() << "\nstderr:\n" << readFile(chain.dir / "halvek.err");
    int port = chain.runningPort();
    pid_t server = chain.server();
    ASSERT_GT(server, 0);
    chain.started.push_back(server);
    pid_t bridge = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        auto kids = childrenOf(server);
        bridge = kids.empty() ? 0 : kids[0];
        return bridge > 0;
    }));
    chain.started.push_back(bridge);
    EXPECT_NE(readFile("/proc/" + std::to_string(bridge) + "/cmdline").find("hostbridge"), std::string::npos);

    // The server got the per-run key from Halvek and answers only with it.
    std::string key = environOf(server, "OSTRANE_CONTROL");
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(environOf(server, "OSTRANE_HELPER"), chain.dir / "Halvek.app/Contents/MacOS/hostbridge");
    EXPECT_EQ(environOf(server, "OSTRANE_DATA"), chain.dir / "data/Halvek");
    EXPECT_EQ(environOf(server, "OSTRANE_VERSION"), "9.9.9");
    EXPECT_EQ(httpGet(port, "/host/state", "").first, 403);
    EXPECT_EQ(httpGet(port, "/host/state", std::string(64, '0')).first, 403);
    auto [status, body] = httpGet(port, "/host/state", key);
    ASSERT_EQ(status, 200) << body;
    auto state = nlohmann::json::parse(body, nullptr, false);
    ASSERT_TRUE(state.is_object()) << body;
    ASSERT_TRUE(state.contains("permissions")) << body;
    EXPECT_TRUE(state["permissions"]["ax"].is_boolean());
    EXPECT_EQ(state["port"], port);

    // Killed, the server is started again by Halvek; its hostbridge ends with it.
    ::kill(server, SIGKILL);
    EXPECT_TRUE(waitFor(10, [&] { return !alive(bridge); }));
    ASSERT_TRUE(waitFor(30, [&] { return count(chain.logText(), "Halvek is running") == 2; })) << chain.logText();
    pid_t second = chain.server();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, server);
    chain.started.push_back(second);
    pid_t secondBridge = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        auto kids = childrenOf(second);
        secondBridge = kids.empty() ? 0 : kids[0];
        return secondBridge > 0;
    }));
    chain.started.push_back(secondBridge);
    EXPECT_EQ(environOf(second, "OSTRANE_CONTROL"), key);  // one key per run of Halvek

    // Quitting Halvek ends the server, and the server's end ends hostbridge.
    ::kill(chain.halvek, SIGTERM);
    int exitStatus = -1;
    ASSERT_TRUE(waitFor(15, [&] { return waitpid(chain.halvek, &exitStatus, WNOHANG) == chain.halvek; }));
    chain.halvek = 0;
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << exitStatus;
    EXPECT_TRUE(waitFor(15, [&] { return !alive(second); }));
    EXPECT_TRUE(waitFor(15, [&] { return !alive(secondBridge); }));
}

TEST(EndToEnd, aServerThatKeepsFailingIsRestartedThreeTimesInARow) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    // The port is taken for the whole run: every server start fails by itself.
    Listener taken;
    ASSERT_GT(taken.port, 0);
    Chain chain;
    chain.start(taken.port);
    // The first start and three restarts, 3 s apart.
    ASSERT_TRUE(waitFor(40, [&] { return count(chain.logText(), "EADDRINUSE") >= 4; })) << chain.logText();
    // The automatic restarts stop there.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_EQ(count(chain.logText(), "EADDRINUSE"), 4u) << chain.logText();
    EXPECT_EQ(chain.server(), 0);
    EXPECT_EQ(count(chain.logText(), "Halvek is running"), 0u);
}

TEST(EndToEnd, withPortZeroHalvekTalksToThePortTheServerPicked) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    Chain chain;
    chain.start(0, false);  // the window is open and asks for the state every 1.5 s
    ASSERT_TRUE(waitFor(30, [&] { return chain.runningPort() > 0; })) << chain.logText();
    int port = chain.runningPort();
    pid_t server = chain.server();
    ASSERT_GT(server, 0);
    chain.started.push_back(server);
    for (pid_t child : childrenOf(server)) chain.started.push_back(child);
    EXPECT_TRUE(waitFor(10, [&] { return connectedTo(chain.halvek, port); })) << "Halvek never reached port " << port;
}

TEST(EndToEnd, aKilledHalvekTakesItsServerAndHostbridgeWithIt) {
    if (!haveChain()) GTEST_SKIP() << "needs server/mac/server.js and Node.js";
    Chain chain;
    chain.start(0);
    ASSERT_TRUE(waitFor(30, [&] { return chain.runningPort() > 0; })) << chain.logText();
    int port = chain.runningPort();
    pid_t server = chain.server();
    ASSERT_GT(server, 0);
    chain.started.push_back(server);
    pid_t bridge = 0;
    ASSERT_TRUE(waitFor(10, [&] {
        auto kids = childrenOf(server);
        bridge = kids.empty() ? 0 : kids[0];
        return bridge > 0;
    }));
    chain.started.push_back(bridge);

    // SIGKILL: Halvek closes nothing and signals nothing; only its end of the pipe goes.
    ::kill(chain.halvek, SIGKILL);
    waitpid(chain.halvek, nullptr, 0);
    chain.halvek = 0;
    EXPECT_TRUE(waitFor(10, [&] { return !alive(server); })) << "the server outlived Halvek";
    EXPECT_TRUE(waitFor(10, [&] { return !alive(bridge); })) << "hostbridge outlived Halvek";
    EXPECT_GT(Listener(port).fd, -1) << "the port is free for the next Halvek";
}
