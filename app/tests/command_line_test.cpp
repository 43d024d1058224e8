// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

using namespace halvek;
using namespace halvek::test;

namespace {

using Action = CommandLine::Action;

// Each case runs readCommandLine on its own arguments and checks the chosen action and the exact
// mistake text. Qt's own options, such as -platform with its value, count as run. A help flag wins
// over an earlier unknown option, yet --version followed by an unknown option still ends as a
// mistake.
TEST(CommandLine, knowsItsOwnOptionsAndQtsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string mistake;
    };
    // The last case shows that an unknown pane alone is no mistake: the line still runs, and its
    // note is checked after the loop.
    const std::vector<Case> cases{
        {{}, Action::run, ""},
        {{"--login"}, Action::run, ""},
        {{"--pane=access", "--setup-fresh"}, Action::run, ""},
        {{"--setup"}, Action::run, ""},
        {{"-platform", "offscreen", "--style=fusion", "-reverse"}, Action::run, ""},
        {{"--help"}, Action::help, ""},
        {{"--bogus", "-h"}, Action::help, ""},
        {{"--version"}, Action::version, ""},
        {{"--version", "--bogus"}, Action::mistake, "unknown option \"--bogus\""},
        {{"--bogus"}, Action::mistake, "unknown option \"--bogus\""},
        {{"-v"}, Action::mistake, "unknown option \"-v\""},
        {{"--reverse=1"}, Action::mistake, "unknown option \"--reverse=1\""},
        {{"--"}, Action::mistake, "unknown option \"--\""},
        {{"settings"}, Action::mistake, "unexpected argument \"settings\""},
        {{"-platform"}, Action::mistake, "the option \"-platform\" needs a value"},
        {{"--pane=nowhere", "--pane=connect"}, Action::run, ""},
    };
    for (const auto& c : cases) {
        auto line = readCommandLine(c.arguments);
        std::string shown;
        // The arguments joined with spaces are streamed into each failure message, so a failing
        // case names itself.
        for (const auto& a : c.arguments) shown += a + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.mistake, c.mistake) << shown;
    }
    // An unknown pane is passed over with a note, as the window passes it over.
    auto line = readCommandLine({"--pane=nowhere", "--pane=connect"});
    // Exactly one note is expected: only the unknown pane is reported. The list of known panes is
    // part of the text, so adding or renaming a pane changes this expectation.
    EXPECT_EQ(line.notes, std::vector<std::string>{
                              "unknown pane \"nowhere\" ignored (panes: overview, connect, tablets, access, screen, "
                              "permissions, general)"});
}

// status stays -1 when the child did not exit normally, for instance when a signal ended it.
struct Run {
    int status = -1;
    std::string out, err;
};

// The built Halvek with no display and no Qt platform named: had it started the
// application, Qt would have failed to find a display.
Run runHalvek(const TempFolder& dir, const std::string& arguments, const std::string& variables = "") {
    // For the shell, env -u removes the three display variables, and the state and runtime folders
    // point into the test's folder. Extra variables come before timeout, which stops the run after
    // 20 seconds. Stdout and stderr go to files that are read back afterwards.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME='" + dir.path() +
                          "/state' XDG_RUNTIME_DIR='" + dir.path() + "/run' " + variables + " timeout 20 '" HALVEK_PATH
                          "' " + arguments + " >'" + (dir / "out") + "' 2>'" + (dir / "err") + "'";
    Run run;
    int status = std::system(command.c_str());
    // std::system returns a wait status; WEXITSTATUS gives the exit code only for a normal exit,
    // and any other end gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TempFolder::read(dir / "out");
    run.err = TempFolder::read(dir / "err");
    return run;
}

// All three runs share one folder; the shell's redirections truncate out and err each time, so
// every Run sees only its own output.
TEST(CommandLine, helpVersionAndMistakesAnswerWithoutStartingTheApplication) {
    TempFolder dir;
    auto help = runHalvek(dir, "--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out, usage());
    EXPECT_EQ(help.err, "");

    auto version = runHalvek(dir, "--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("Halvek ") + HALVEK_VERSION + "\n");

    // An unknown option after a valid one still fails: status 64, nothing on stdout, and on stderr
    // the mistake, a blank line, then the usage text.
    auto wrong = runHalvek(dir, "--pane=access --frobnicate");
    EXPECT_EQ(wrong.status, 64);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "halvek: unknown option \"--frobnicate\"\n\n" + usage());

    // Nothing ran: no log was started.
    EXPECT_FALSE(std::filesystem::exists(dir / "state"));
}

// A display that is named but gone, or none at all: one line that says which and how to
// name one, a failing status, and nothing started (no log).
TEST(CommandLine, aDisplayThatCannotBeReachedIsOneLineAndAFailingStatus) {
    TempFolder dir;
    // Counts up from 600 until no socket of that number exists in /tmp/.X11-unix, so the display
    // named below has nothing listening for it.
    int unused = 600;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
    std::string display = ":" + std::to_string(unused);
    // DISPLAY is set after env -u has removed it, so the unreachable display is the one the
    // program sees.
    auto dead = runHalvek(dir, "--pane=connect", "DISPLAY=" + display);
    EXPECT_EQ(dead.status, 69);
    EXPECT_EQ(dead.err, "halvek: cannot reach the X display \"" + display +
                            "\": name a running one with DISPLAY (for example DISPLAY=:0) or -display NAME, or "
                            "QT_QPA_PLATFORM=offscreen to run without one\n");
    auto none = runHalvek(dir, "");
    EXPECT_EQ(none.status, 69);
    // Only the start of this message is fixed; the newline count on the next line checks that it
    // stays one line.
    EXPECT_EQ(none.err.rfind("halvek: no X display is named: set DISPLAY", 0), 0u) << none.err;
    EXPECT_EQ(std::count(none.err.begin(), none.err.end(), '\n'), 1) << none.err;
    // Checked only after both runs, so neither of them started a log.
    EXPECT_FALSE(std::filesystem::exists(dir / "state/Ostrane.log"));
}

}  // namespace
