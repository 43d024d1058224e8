// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_permissions.h"
#include "runtime/command_reader.h"
#include "runtime/lifecycle.h"
#include "runtime/manual_loop.h"
#include "runtime/permission_poll.h"
#include "support/recording_emitter.h"
#include "support/recording_operations.h"

#include <gtest/gtest.h>

namespace {

struct RecordingEnd final : hb::ProcessEnd {
    std::vector<std::string>* log;
    explicit RecordingEnd(std::vector<std::string>* log) : log(log) {}
    void exit(int status) override { log->push_back("exit(" + std::to_string(status) + ")"); }
    void dieOf(int signal) override { log->push_back("dieOf(" + std::to_string(signal) + ")"); }
};

struct LifecycleFixture : ::testing::Test {
    hb::ManualLoop loop;
    hbtest::RecordingOperations ops;
    RecordingEnd end{&ops.calls};
    hb::Lifecycle lifecycle{loop.runtime(), end};
    LifecycleFixture() { lifecycle.setButtons(&ops); }
};

TEST_F(LifecycleFixture, LeaveSoonReleasesButtonsThenFinishesOnTheMainQueue) {
    lifecycle.leaveSoon(lifecycle.exitWith(0));
    EXPECT_TRUE(ops.calls.empty()); // returns at once
    loop.runReady();
    EXPECT_EQ(ops.joined(), "releaseButtons; exit(0)");
}

TEST_F(LifecycleFixture, TheFallbackFinishesOneSecondLaterWhateverTheMainQueueDoes) {
    lifecycle.leaveSoon(lifecycle.dieOf(15));
    loop.advance(0.99);
    EXPECT_EQ(ops.joined(), "releaseButtons; dieOf(15)");
    // The background step does not depend on the main queue: it fires on its own at 1 s,
    // which is what ends the process when the main thread is stuck.
    loop.advance(0.02);
    EXPECT_EQ(ops.joined(), "releaseButtons; dieOf(15); dieOf(15)");
}

TEST_F(LifecycleFixture, LeaveReleasesButtonsAndExitsAtOnce) {
    lifecycle.leave(75);
    EXPECT_EQ(ops.joined(), "releaseButtons; exit(75)");
}

struct PollFixture : ::testing::Test {
    hb::ManualLoop loop;
    hb::SimPermissions permissions{true, false};
    hb::SharedState state;
    hbtest::RecordingEmitter out;
    hbtest::RecordingOperations stream;
    hb::PermissionPoll poll{permissions, state, out, stream};
};

TEST_F(PollFixture, StartChecksPromptOnlyWhenAskedAndReportsStatus) {
    state.prompt = true;
    poll.checkAtStart();
    poll.emitStatus();
    EXPECT_EQ(permissions.prompts, 1);
    EXPECT_TRUE(state.axTrusted);
    EXPECT_FALSE(state.screenAllowed);
    EXPECT_EQ(out.messages("status").at(0), (nlohmann::json{{"t", "status"}, {"ax", true}, {"screen", false}}));
    state.prompt = false;
    poll.checkAtStart();
    EXPECT_EQ(permissions.prompts, 1);
}

TEST_F(PollFixture, GrantingScreenRecordingRestartsARequestedStreamWithinThreeSeconds) {
    poll.checkAtStart();
    poll.schedule(loop.main());
    stream.lastArgs = true;
    loop.advance(3.0);
    EXPECT_TRUE(out.messages("status").empty()); // nothing changed
    permissions.screen = true;
    loop.advance(3.0);
    ASSERT_EQ(out.messages("status").size(), 1u);
    EXPECT_EQ(out.messages("status")[0]["screen"], true);
    EXPECT_EQ(stream.joined(), "stream.restart");
    EXPECT_EQ(permissions.prompts, 1); // only the start-up check prompted
}

TEST_F(PollFixture, RevokingSendsStatusAndLeavesTheStreamAlone) {
    permissions.screen = true;
    poll.checkAtStart();
    poll.schedule(loop.main());
    stream.lastArgs = true;
    permissions.screen = false;
    loop.advance(3.0);
    ASSERT_EQ(out.messages("status").size(), 1u);
    EXPECT_EQ(out.messages("status")[0]["screen"], false);
    EXPECT_TRUE(stream.calls.empty());
    // accessibility alone changing reports too, without a restart
    permissions.trusted = false;
    loop.advance(3.0);
    EXPECT_EQ(out.messages("status").size(), 2u);
    EXPECT_TRUE(stream.calls.empty());
}

TEST_F(PollFixture, NoRestartWithoutRememberedArguments) {
    poll.checkAtStart();
    permissions.screen = true;
    poll.poll();
    EXPECT_TRUE(stream.calls.empty());
    EXPECT_EQ(out.messages("status").size(), 1u);
}

TEST(CommandReader, SplitsLinesAcrossChunksAndDropsWhatIsNotAnObject) {
    std::string partial;
    std::vector<nlohmann::json> out;
    const std::string input = "\n[1,2]\n42\n\"s\"\n{\"t\":\"a\"}\r\n{bad\n\xff\xfe\n{\"t\":\"b\",\"s\":\"\xff\"}\n{\"t\":\"c\"}\n{\"t\":";
    // feed it in pieces of 3 bytes to cross every boundary
    for (size_t i = 0; i < input.size(); i += 3)
        hb::CommandReader::split(input.data() + i, std::min<size_t>(3, input.size() - i), partial, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["t"], "a");
    EXPECT_EQ(out[1]["t"], "c");
    EXPECT_EQ(partial, "{\"t\":");
}

} // namespace
