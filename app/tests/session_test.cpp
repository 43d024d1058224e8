// SPDX-License-Identifier: GPL-3.0-or-later
// One Halvek per session, and the display asked before Qt: the lock and its socket with a
// real listener, the message's framing, and which display would be opened.

#include "platform/linux/display_check.h"
#include "platform/linux/session_lock.h"
#include "platform/qt/qt_session_listener.h"
#include "qt_test_app.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <future>

using namespace halvek;
using namespace halvek::test;

namespace {

// Claims with a wait of 0 on a fresh folder take the session, so `first` holds it. Later claims on
// the same folder meet that holder: first before it listens, then once a listener answers on its
// socket.
TEST(SessionLock, theFirstHoldsTheSessionALaterStartHandsItsArgumentsOver) {
    QtTestApp qt;
    TempFolder dir;
    SessionLock first(dir / "run");
    std::string error;
    ASSERT_EQ(first.claim({}, 0, error), SessionLock::Outcome::first) << error;

    // Held but not yet listening (still starting): a later start gives up with a clear line.
    SessionLock early(dir / "run");
    // With the lock held but nothing listening yet, a later claim waits its 0.2 seconds and then
    // fails. It must not report `first`.
    EXPECT_EQ(early.claim({"--pane=connect"}, 0.2, error), SessionLock::Outcome::failed);
    EXPECT_NE(error.find("does not answer"), std::string::npos) << error;

    std::vector<std::vector<std::string>> handed;
    // The listener is bound to the holder's socket path and records each argument list it
    // receives, in arrival order.
    QtSessionListener listener(first.socketPath(), [&](std::vector<std::string> arguments) { handed.push_back(arguments); });
    ASSERT_TRUE(listener.listening()) << listener.error();
    // The empty string and the embedded newline check that the framing keeps every argument
    // intact. The unknown pane also arrives unfiltered.
    const std::vector<std::string> arguments{"--pane=bogus", "--pane=connect", "", "a\nb"};
    // The second claim runs on another thread because the listener is served by this thread's Qt
    // event loop. A blocking `get()` here would leave nobody to answer the claim.
    auto later = std::async(std::launch::async, [&] {
        SessionLock second(dir / "run");
        std::string e;
        return second.claim(arguments, 5, e);
    });
    // Spins the event loop until the claim's future is ready, with the default 10 second limit.
    ASSERT_TRUE(qt.runUntil([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(later.get(), SessionLock::Outcome::handedOver);
    EXPECT_EQ(handed, std::vector<std::vector<std::string>>{arguments});
}

// Destroying the holder releases the lock, so a claim made after the scope ends is `first` again.
TEST(SessionLock, theLockGoesWithItsHolderSoTheNextStartIsTheFirst) {
    TempFolder dir;
    std::string error;
    {
        SessionLock first(dir / "run");
        ASSERT_EQ(first.claim({}, 0, error), SessionLock::Outcome::first);
    }
    SessionLock next(dir / "run");
    EXPECT_EQ(next.claim({}, 0, error), SessionLock::Outcome::first) << error;
    // An absolute runtime folder is used as the session folder. A missing, empty or relative one
    // falls back to the state folder.
    EXPECT_EQ(sessionFolder(std::string("/run/user/1000"), "/home/u/.local/state"), "/run/user/1000");
    for (auto runtime : {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("rel")})
        EXPECT_EQ(sessionFolder(runtime, "/home/u/.local/state"), "/home/u/.local/state");
}

TEST(SessionLock, messagesAreTakenWholeAndBrokenOnesDropped) {
    // Two messages are placed back to back. The second carries an empty argument list, which is
    // still a message of its own.
    std::string whole = encodeArguments({"--setup", "--pane=general"}) + encodeArguments({});
    bool broken = false;
    // Five bytes are not a whole message. The call takes nothing and does not mark the buffer
    // broken, so the caller can wait for more bytes.
    std::string buffer = whole.substr(0, 5);
    EXPECT_FALSE(takeArguments(buffer, broken));
    EXPECT_FALSE(broken);
    buffer = whole;
    // Each call removes one whole message from the front of the buffer, so two calls leave it
    // empty.
    EXPECT_EQ(takeArguments(buffer, broken), (std::vector<std::string>{"--setup", "--pane=general"}));
    EXPECT_EQ(takeArguments(buffer, broken), std::vector<std::string>{});
    EXPECT_TRUE(buffer.empty());
    // Each of these inputs is flagged as broken rather than treated as incomplete.
    for (std::string bad : {std::string("x\n"), std::string("999999\n"), std::string("3\nabc"), std::string("12345678")}) {
        EXPECT_FALSE(takeArguments(bad, broken)) << bad;
        EXPECT_TRUE(broken) << bad;
    }
}

TEST(DisplayCheck, namesTheDisplayThatCannotBeReachedAndHowToNameOne) {
    std::vector<std::string> asked;
    // This stands in for the display probe: only ":0" answers.
    auto answersOnlyZero = [&](const std::string& display) {
        asked.push_back(display);
        return display == ":0";
    };
    struct Case {
        Environment environment;
        std::vector<std::string> arguments;
        std::string problemStart;  // "" when all is well
    };
    // Each case names its environment, its command-line arguments, and the start of the expected
    // problem. The `-display` and `--display=` arguments override `DISPLAY`. `WAYLAND_DISPLAY`
    // never counts as an X display. An offscreen or other non-xcb platform skips the check, while
    // an explicit xcb platform keeps it.
    const std::vector<Case> cases{
        {{{"DISPLAY", ":0"}}, {}, ""},
        {{{"DISPLAY", ":7"}}, {}, "cannot reach the X display \":7\": name a running one with DISPLAY"},
        {{{"DISPLAY", ":7"}}, {"-display", ":0"}, ""},
        {{{"DISPLAY", ":0"}}, {"--display=:9"}, "cannot reach the X display \":9\""},
        {{}, {}, "no X display is named: set DISPLAY"},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, "no X display is named"},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, ""},
        {{{"DISPLAY", ":7"}, {"QT_QPA_PLATFORM", "xcb"}}, {}, "cannot reach the X display \":7\""},
        {{{"DISPLAY", ":7"}}, {"-platform", "offscreen"}, ""},
        {{{"DISPLAY", ":7"}, {"QT_QPA_PLATFORM", "vnc:size=800x600"}}, {}, ""},
    };
    for (const auto& c : cases) {
        std::string problem = displayProblem(c.environment, c.arguments, answersOnlyZero);
        std::string shown = c.arguments.empty() ? "" : c.arguments.front();
        if (c.problemStart.empty()) EXPECT_EQ(problem, "") << shown;
        else EXPECT_EQ(problem.rfind(c.problemStart, 0), 0u) << problem;
        // Every problem must fit on one line.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
    // The real probe, asked for a display number that nothing serves, reports that it cannot reach
    // it.
    EXPECT_FALSE(xDisplayAnswers(":65000"));
}

}  // namespace
