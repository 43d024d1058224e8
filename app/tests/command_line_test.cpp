#include "shell/command_line.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

using namespace halvek;
using namespace halvek::test;

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, knowsItsOwnOptionsAndQtsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string mistake;
    };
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
        {{"--pane=nowhere"}, Action::mistake,
         "unknown pane \"nowhere\" (panes: overview, connect, tablets, access, screen, permissions, general)"},
    };
    for (const auto& c : cases) {
        auto line = readCommandLine(c.arguments);
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.mistake, c.mistake) << shown;
    }
}

struct Run {
    int status = -1;
    std::string out, err;
};

// The built Halvek with no display and no Qt platform named: had it started the
// application, Qt would have failed to find a display.
Run runHalvek(const TempFolder& dir, const std::string& arguments) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_STATE_HOME='" + dir.path() +
                          "/state' timeout 20 '" HALVEK_PATH "' " + arguments + " >'" + (dir / "out") + "' 2>'" +
                          (dir / "err") + "'";
    Run run;
    int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TempFolder::read(dir / "out");
    run.err = TempFolder::read(dir / "err");
    return run;
}

TEST(CommandLine, helpVersionAndMistakesAnswerWithoutStartingTheApplication) {
    TempFolder dir;
    auto help = runHalvek(dir, "--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out, usage());
    EXPECT_EQ(help.err, "");

    auto version = runHalvek(dir, "--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("Halvek ") + HALVEK_VERSION + "\n");

    auto wrong = runHalvek(dir, "--pane=access --frobnicate");
    EXPECT_EQ(wrong.status, 64);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "halvek: unknown option \"--frobnicate\"\n\n" + usage());

    // Nothing ran: no log was started.
    EXPECT_FALSE(std::filesystem::exists(dir / "state"));
}

}  // namespace
