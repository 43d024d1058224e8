// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using hbtest::BridgeProcess;

namespace {

// HOSTBRIDGE_SIM_SCREEN "0" must show up as "screen": false. The first frame must be exactly this
// 'M' status message, before the displays message.
TEST(HostBridgeProcess, SendsStatusThenDisplaysFirst) {
    BridgeProcess bridge(hbtest::Env{{"HOSTBRIDGE_BACKEND", "sim"}, {"HOSTBRIDGE_SIM_SCREEN", "0"}});
    auto first = bridge.read();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->type, 'M');
    EXPECT_EQ(first->json(), (nlohmann::json{{"t", "status"}, {"ax", true}, {"screen", false}}));
    auto second = bridge.read();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isMessage("displays"));
    EXPECT_FALSE(second->json()["list"].empty());
}

// The garbage covers an empty line, a CR/LF pair, a JSON array, a number, a string, invalid UTF-8
// bytes, a cut-off object and a 10 MiB line starting with '{'. None of these may stop the bridge
// from handling the request that follows.
TEST(HostBridgeProcess, GarbageLinesAreIgnoredAndTheNextLineIsHandled) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    // 10 * 1024 * 1024 is 10,485,760 bytes. sendRaw blocks until the bridge has read enough of
    // them.
    std::string huge(10 * 1024 * 1024, 'x');
    huge[0] = '{';
    bridge.sendRaw("\n\r\n[1,2,3]\n42\n\"text\"\n\xff\xfe\xfd\n{\"t\":\n" + huge + "\n");
    bridge.send(R"({"t":"displays"})");
    // The longer 10 s limit leaves time for the bridge to read through the 10 MiB line first.
    auto displays = bridge.waitFor("displays", 10);
    ASSERT_TRUE(displays);
    // nothing else was answered in between
    bridge.send(R"({"t":"displays"})");
    EXPECT_TRUE(bridge.waitFor("displays"));
}

TEST(HostBridgeProcess, EndOfInputExitsWithStatusZero) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"displays"})");
    // The bridge sees end of file on its standard input. The displays request sent just before
    // must still be answered.
    bridge.closeInput();
    // frames queued before the end still leave
    EXPECT_TRUE(bridge.waitFor("displays"));
    auto status = bridge.wait(3);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// Each signal gets a fresh bridge. WIFSIGNALED with the same signal number means the bridge ended
// by that signal rather than exiting normally.
TEST(HostBridgeProcess, EndSignalsKillTheProcessWithTheSameSignal) {
    for (int sig : {SIGTERM, SIGINT}) {
        BridgeProcess bridge;
        ASSERT_TRUE(bridge.waitFor("displays"));
        bridge.signal(sig);
        auto status = bridge.wait(3);
        ASSERT_TRUE(status) << sig;
        ASSERT_TRUE(WIFSIGNALED(*status)) << sig;
        EXPECT_EQ(WTERMSIG(*status), sig);
    }
}

TEST(HostBridgeProcess, AClosedOutputEndsTheProcessWithStatusZero) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    // Our read end is gone, so the bridge's answer to the next request writes into a pipe without
    // readers. It must then exit with status 0, not die from the signal.
    bridge.closeOutput();
    bridge.send(R"({"t":"displays"})");
    auto status = bridge.wait(3);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// The cases are: unset creates the prompt log; an empty value or "0" creates none. Any value at
// all, even an empty one, suppresses the prompt.
TEST(HostBridgeProcess, HelperNoPromptCountsAsSetEvenWhenEmpty) {
    namespace fs = std::filesystem;
    // The process id in the name keeps runs of concurrent test processes apart.
    auto log = fs::temp_directory_path() / ("hbtest-prompts-" + std::to_string(getpid()));
    struct Case {
        std::optional<std::string> value;
        bool prompted;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{"", false}, Case{"0", false}}) {
        // The file is removed before each case, so a log left by the previous case is not mistaken
        // for a prompt.
        fs::remove(log);
        BridgeProcess bridge(hbtest::Env{{"HOSTBRIDGE_BACKEND", "sim"},
                              {"HOSTBRIDGE_SIM_PROMPT_LOG", log.string()},
                              {"HELPER_NO_PROMPT", c.value}});
        ASSERT_TRUE(bridge.waitFor("displays"));
        EXPECT_EQ(fs::exists(log), c.prompted) << (c.value ? "\"" + *c.value + "\"" : "unset");
    }
    fs::remove(log);
}

} // namespace

namespace {

// The 10000 moveTo lines go out in one write, each with "q": i. The "cur" reports must then carry
// "s" as 0, 1, 2, … with none skipped or reordered.
TEST(HostBridgeProcess, ABurstOfTenThousandCommandsIsHandledInOrder) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    // Pointer reports flow while a stream runs; a small, slow JPEG stream keeps the output light.
    bridge.send(R"({"t":"stream","on":true,"codec":"jpeg","w":160,"fps":1})");
    ASSERT_TRUE(bridge.waitFor("screen", 10));
    std::string burst;
    const int count = 10000;
    for (int i = 0; i < count; ++i)
        burst += R"({"t":"moveTo","x":)" + std::to_string((i % 100) / 100.0) + R"(,"y":0.5,"q":)" +
                 std::to_string(i) + R"(,"o":1})" + "\n";
    bridge.sendRaw(burst);
    int next = 0;
    while (next < count) {
        // Each report is given 20 s. Frames other than "cur" are dropped while waiting.
        auto frame = bridge.waitFrame([](const hbtest::Frame& f) { return f.isMessage("cur"); }, 20);
        ASSERT_TRUE(frame) << "stopped after " << next << " reports";
        int s = frame->json()["s"];
        // The reporter's own periodic reports repeat the latest sequence number.
        if (s == next - 1) continue;
        ASSERT_EQ(s, next);
        ++next;
    }
}

} // namespace
