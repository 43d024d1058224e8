// SPDX-License-Identifier: GPL-3.0-or-later
// How the built hostbridge picks its desktop, and every way it refuses to start.

#include "support/bridge_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using hbtest::Env;

namespace {

// A display number no X server uses: neither its socket nor its lock file exists.
std::string deadXDisplay() {
    // The search starts at 5000 plus the process id modulo 1000 and counts upward. For example,
    // pid 12345 starts at :5345, and if that number's socket or lock file exists it tries :5346. A
    // display is returned only when both paths are absent.
    for (int n = 5000 + getpid() % 1000;; ++n) {
        std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) && !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

// This gives the exit code only when the child exited normally. It gives -1 when the status is
// empty (runBridgeToEnd had to kill it) or when a signal ended it, so a hang or a crash never
// equals an expected code.
int exitStatus(const hbtest::BridgeRun& run) {
    if (!run.status || !WIFEXITED(*run.status)) return -1;
    return WEXITSTATUS(*run.status);
}

// The session's own names must not leak into a case.
Env only(Env env) {
    // Env is a std::map, and emplace never overwrites a key that is already there. Names the case
    // set itself keep their values, while the rest get std::nullopt, which environmentWith turns
    // into removal from the inherited environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "HOSTBRIDGE_BACKEND", "XDG_CURRENT_DESKTOP"})
        env.emplace(name, std::nullopt);
    return env;
}

// Every case must give the exact exit code and the exact standard-error text. Its standard output
// must also hold no complete frame, meaning it stopped before speaking the protocol.
TEST(HostBridgeBackEnd, AnUnknownOrUnavailableDesktopEndsItBeforeAnyFrame) {
    std::string dead = deadXDisplay();
    struct Case {
        std::string what;
        Env env;
        int status;
        std::string errors;
    };
    // The last case names both displays but expects the Wayland error. When WAYLAND_DISPLAY is
    // set, it is the one tried and reported, not DISPLAY.
    std::vector<Case> cases{
        {"a misspelt name", only({{"HOSTBRIDGE_BACKEND", "x12"}}), 64,
         "hostbridge: unknown back-end \"x12\" (known: sim, x11, wlroots, gnome)\n"},
        {"forced x11 with no X display named", only({{"HOSTBRIDGE_BACKEND", "x11"}}), 69,
         "hostbridge: the x11 back-end needs an X display, and DISPLAY is not set\n"},
        {"forced x11 with a dead X display", only({{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", dead}}), 69,
         "hostbridge: cannot reach the X display \"" + dead + "\" named by DISPLAY\n"},
        {"DISPLAY naming a dead X display", only({{"DISPLAY", dead}}), 69,
         "hostbridge: cannot reach the X display \"" + dead + "\" named by DISPLAY\n"},
        {"WAYLAND_DISPLAY naming a dead compositor",
         only({{"WAYLAND_DISPLAY", "/nonexistent/wayland-0"}, {"DISPLAY", dead}}), 69,
         "hostbridge: cannot reach the Wayland display \"/nonexistent/wayland-0\" named by WAYLAND_DISPLAY "
         "(/nonexistent/wayland-0)\n"},
    };
    for (const auto& c : cases) {
        auto run = hbtest::runBridgeToEnd(c.env);
        EXPECT_EQ(exitStatus(run), c.status) << c.what;
        EXPECT_EQ(run.errors, c.errors) << c.what;
        // An empty frame list also covers partial output, because runBridgeToEnd keeps only
        // complete frames.
        EXPECT_TRUE(run.frames.empty()) << c.what;
    }
}

// Both cases must exit 0 with the in-memory desktop's display. Only the unforced case prints the
// notice; forcing "sim" beside a dead DISPLAY prints nothing.
TEST(HostBridgeBackEnd, TheInMemoryDesktopOnlyWhenNothingIsNamedSayingSoOrWhenForced) {
    struct Case {
        std::string what;
        Env env;
        std::string errors;
    };
    std::vector<Case> cases{
        {"nothing named", only({}),
         "hostbridge: no display is named (DISPLAY and WAYLAND_DISPLAY are unset); using the in-memory desktop, which "
         "shows a test picture and sends input nowhere\n"},
        {"forced beside a dead X display", only({{"HOSTBRIDGE_BACKEND", "sim"}, {"DISPLAY", deadXDisplay()}}), ""},
    };
    for (const auto& c : cases) {
        auto run = hbtest::runBridgeToEnd(c.env);
        EXPECT_EQ(exitStatus(run), 0) << c.what;
        EXPECT_EQ(run.errors, c.errors) << c.what;
        // An ASSERT keeps the two indexings below in range. Inside the loop, a failure here ends
        // the whole test at the first failing case.
        ASSERT_GE(run.frames.size(), 2u) << c.what;
        EXPECT_TRUE(run.frames[0].isMessage("status")) << c.what;
        EXPECT_TRUE(run.frames[1].isMessage("displays")) << c.what;
        // The first entry of the displays list must carry the in-memory desktop's name.
        EXPECT_EQ(run.frames[1].json()["list"][0]["name"], "Built-in Display") << c.what;
    }
}

// With `true`, standard output is a pseudo-terminal, and the bridge prints a pointer to the text
// tool on standard error yet still exits 0. Through a pipe, standard error stays empty.
TEST(HostBridgeBackEnd, AtATerminalItPointsAtTheTextToolAndWorksAsUsual) {
    auto atTerminal = hbtest::runBridgeToEnd(only({{"HOSTBRIDGE_BACKEND", "sim"}}), true);
    EXPECT_EQ(exitStatus(atTerminal), 0);
    EXPECT_EQ(atTerminal.errors,
              "hostbridge: this program speaks binary frames to the Halvek server on standard output; to type commands "
              "and read its answers as text, use scripts/run-hostbridge\n");
    auto inPipe = hbtest::runBridgeToEnd(only({{"HOSTBRIDGE_BACKEND", "sim"}}));
    EXPECT_EQ(exitStatus(inPipe), 0);
    EXPECT_EQ(inPipe.errors, "");
}

} // namespace
