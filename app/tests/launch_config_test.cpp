// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "shell/control_access.h"
#include "shell/launch_config.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <regex>

using namespace halvek;
using namespace halvek::test;

namespace {

// Expected problem texts, compared against configProblem and LaunchPreparation.problem.
const char* damaged = "This copy of Halvek is damaged. Download it again.";
const char* incomplete = "This copy of Halvek is incomplete. Build it again with: npm run app";
const char* moved = "The Halvek folder was moved or deleted. Build the app again with: npm run app";
const char* noNode = "Node.js was not found on this computer.";

struct LaunchConfigTest : ::testing::Test {
    TempFolder dir;
    // The bundle and the data folder both live in the temporary folder, so each test starts with
    // no files.
    Installation installation{dir / "Halvek.app", dir / "share"};
    FakeProcesses processes;
    // PORT is deliberately not a number, to show that the launch passes it on unchanged.
    Environment environment{{"HOME", "/home/u"}, {"PORT", "abc"}, {"PATH", "/x"}, {"SHELL", "/bin/sh"}};

    void config(const std::string& text) { dir.write("Halvek.app/Contents/Resources/config.json", text); }
    std::string server(const std::string& root) { return dir.write(root + "/mac/server.js", "// server\n"); }
    // The true argument makes the file executable. Files written without it, such as
    // "not-executable", fail the executable check.
    std::string node(const std::string& path) { return dir.write(path, "#!/bin/sh\n", true); }
    // readConfig runs on every call, so rewriting config.json between calls changes the next
    // preparation.
    LaunchPreparation prepare() {
        return prepareLaunch(readConfig(installation), installation, environment, "KEY", processes);
    }
};

} // namespace

// Absent keys read as empty strings and false. standalone true replaces root and node with the
// bundle's own paths and ignores the given ones; unknown keys are ignored. Wrong types, a
// non-object and truncated JSON all read as no configuration.
TEST_F(LaunchConfigTest, readsTheConfigurationCases) {
    struct Case {
        const char* text;
        std::optional<Config> expected;
    };
    std::string b = installation.bundle;
    const Case cases[] = {
        {R"({"root":"/src/server","node":"/usr/bin/node"})", Config{"/src/server", "/usr/bin/node", false}},
        {R"({})", Config{"", "", false}},
        {R"({"root":"/elsewhere","node":"/n","standalone":true,"extra":1})",
         Config{b + "/Contents/Resources/server", b + "/Contents/MacOS/node", true}},
        {R"({"standalone":"true"})", std::nullopt},
        {R"({"root":5})", std::nullopt},
        {R"([1])", std::nullopt},
        {R"({"root":)", std::nullopt},
    };
    for (auto& c : cases) {
        config(c.text);
        EXPECT_EQ(readConfig(installation), c.expected) << c.text;
    }
}

// With no config.json the copy counts as incomplete. Once the bundled node exists, the same
// missing file counts as damaged.
TEST_F(LaunchConfigTest, aMissingConfigurationIsIncompleteOrDamaged) {
    EXPECT_FALSE(readConfig(installation));
    EXPECT_EQ(configProblem(installation), incomplete);
    node("Halvek.app/Contents/MacOS/node");
    EXPECT_EQ(configProblem(installation), damaged);
}

// In development mode a missing script reads as moved and a missing node as noNode. In standalone
// mode either one reads as damaged.
TEST_F(LaunchConfigTest, checksFailWithTheirMessages) {
    struct Case {
        const char* what;
        bool standalone, script, nodeFound;
        const char* problem;
    };
    const Case cases[] = {
        {"dev, no script", false, false, true, moved},
        {"dev, no node", false, true, false, noNode},
        {"standalone, no script", true, false, true, damaged},
        {"standalone, no node", true, true, false, damaged},
    };
    for (auto& c : cases) {
        // A fresh folder per case keeps one case's files from satisfying another.
        TempFolder fresh;
        Installation inst{fresh / "Halvek.app", fresh / "share"};
        // Standalone cases must place the script and node where the bundle layout expects them,
        // because config.json gives no paths.
        std::string root = c.standalone ? "Halvek.app/Contents/Resources/server" : "src/server";
        std::string nodeFile = c.standalone ? "Halvek.app/Contents/MacOS/node" : "bin/node";
        fresh.write("Halvek.app/Contents/Resources/config.json",
                    c.standalone ? R"({"standalone":true})"
                                 : R"({"root":")" + (fresh / root) + R"(","node":")" + (fresh / nodeFile) + "\"}");
        if (c.script) fresh.write(root + "/mac/server.js", "");
        if (c.nodeFound) fresh.write(nodeFile, "", true);
        auto prepared = prepareLaunch(readConfig(inst), inst, environment, "KEY", processes);
        EXPECT_FALSE(prepared.spec) << c.what;
        EXPECT_EQ(prepared.problem, c.problem) << c.what;
    }
    // An empty configuration looks for "/mac/server.js" and fails as moved.
    config("{}");
    EXPECT_EQ(prepare().problem, moved);
}

// A development launch runs the configured node with the script as the only argument, using the
// server root as the working folder.
TEST_F(LaunchConfigTest, aDevelopmentLaunchPassesNoHelperDataOrVersion) {
    std::string script = server("src/server");
    std::string nodeFile = node("tools/node");
    config(R"({"root":")" + (dir / "src/server") + R"(","node":")" + nodeFile + "\"}");
    environment["OSTRANE_DATA"] = "/stale";
    auto prepared = prepare();
    ASSERT_TRUE(prepared.spec) << prepared.problem;
    auto& spec = *prepared.spec;
    EXPECT_EQ(spec.program, nodeFile);
    EXPECT_EQ(spec.arguments, std::vector<std::string>{script});
    EXPECT_EQ(spec.workingDirectory, dir / "src/server");
    // PATH is the node's folder followed by a fixed list. The incoming "/x" is not kept, so with
    // node at dir/tools/node the value starts with dir/tools.
    EXPECT_EQ(spec.environment.at("PATH"),
              dir / "tools" + ":/usr/bin:/bin:/usr/sbin:/sbin:/opt/homebrew/bin:/usr/local/bin");
    EXPECT_EQ(spec.environment.at("OSTRANE_APP"), "1");
    EXPECT_EQ(spec.environment.at("OSTRANE_CONTROL"), "KEY");
    EXPECT_EQ(spec.environment.at("PORT"), "abc");  // passed on unchanged
    EXPECT_EQ(spec.environment.at("HOME"), "/home/u");
    // The three helper keys are left out even though OSTRANE_DATA was set in the environment, so a
    // stale value never reaches the server.
    for (auto name : {"OSTRANE_HELPER", "OSTRANE_DATA", "OSTRANE_VERSION"}) EXPECT_FALSE(spec.environment.count(name)) << name;
    // The configured node was executable, so no login shell was asked for it.
    EXPECT_TRUE(processes.shellRuns.empty());
}

// The root given in config.json is ignored in standalone mode; the bundled server under
// Contents/Resources is used. The helper, the data folder (data dir plus "Halvek") and the version
// from Info.json are passed in.
TEST_F(LaunchConfigTest, aStandaloneLaunchRunsTheBundledServerWithHelperDataAndVersion) {
    server("elsewhere");
    server("Halvek.app/Contents/Resources/server");
    node("Halvek.app/Contents/MacOS/node");
    config(R"({"standalone":true,"root":")" + (dir / "elsewhere") + "\"}");
    dir.write("Halvek.app/Contents/Info.json", R"({"version":"2.4.1"})");
    auto prepared = prepare();
    ASSERT_TRUE(prepared.spec) << prepared.problem;
    auto& env = prepared.spec->environment;
    EXPECT_EQ(prepared.spec->arguments[0], installation.bundle + "/Contents/Resources/server/mac/server.js");
    EXPECT_EQ(env.at("OSTRANE_HELPER"), installation.bundle + "/Contents/MacOS/hostbridge");
    EXPECT_EQ(env.at("OSTRANE_DATA"), dir / "share/Halvek");
    EXPECT_EQ(env.at("OSTRANE_VERSION"), "2.4.1");

    // A version that is not a string is left out rather than converted.
    dir.write("Halvek.app/Contents/Info.json", R"({"version":241})");
    EXPECT_FALSE(prepare().spec->environment.count("OSTRANE_VERSION"));
}

// The configured node is not executable, so the login shell runs "command -v node". Surrounding
// blank lines and spaces in the answer are trimmed before the path is used.
TEST_F(LaunchConfigTest, nodeIsAskedOfTheLoginShellOnlyOutsideABundle) {
    server("src");
    std::string found = node("opt/node/bin/node");
    config(R"({"root":")" + (dir / "src") + R"(","node":")" + (dir / "not-executable") + "\"}");
    dir.write("not-executable", "");
    processes.shellAnswer = "\n  " + found + "\n";
    auto prepared = prepare();
    ASSERT_TRUE(prepared.spec) << prepared.problem;
    EXPECT_EQ(prepared.spec->program, found);
    ASSERT_EQ(processes.shellRuns.size(), 1u);
    EXPECT_EQ(processes.shellRuns[0].first, "/bin/sh");
    EXPECT_EQ(processes.shellRuns[0].second, (std::vector<std::string>{"-lc", "command -v node"}));

    // A shell answer naming a file that does not exist, or no answer at all, ends in noNode.
    processes.shellAnswer = dir / "missing/node";
    EXPECT_EQ(prepare().problem, noNode);
    processes.shellAnswer.reset();  // the shell could not start
    EXPECT_EQ(prepare().problem, noNode);

    // A standalone bundle without its node is damaged straight away; the login shell is never
    // asked.
    processes.shellRuns.clear();
    server("Halvek.app/Contents/Resources/server");
    config(R"({"standalone":true})");
    EXPECT_EQ(prepare().problem, damaged);
    EXPECT_TRUE(processes.shellRuns.empty());
}

// SHELL is used when it names an executable file; a missing one falls back to /bin/sh.
TEST_F(LaunchConfigTest, theUsersShellIsUsedWhenItIsExecutable) {
    std::string shell = node("bin/myshell");
    environment["SHELL"] = shell;
    nodePath(Config{}, environment, processes);
    environment["SHELL"] = dir / "bin/none";
    nodePath(Config{}, environment, processes);
    ASSERT_EQ(processes.shellRuns.size(), 2u);
    EXPECT_EQ(processes.shellRuns[0].first, shell);
    EXPECT_EQ(processes.shellRuns[1].first, "/bin/sh");
}

// controlPort accepts an optional single leading "+", strips leading zeros ("007" gives "7") and
// keeps a minus sign. The largest signed 64-bit value passes, and one more falls back to 8765.
// Unset, empty, spaced, lone-sign, double-sign or trailing-garbage values also give 8765.
TEST(ControlAccess, portRule) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "8765"}, {"", "8765"},         {"9000", "9000"}, {"+9000", "9000"},  {"007", "7"},
        {"-12", "-12"},         {"abc", "8765"},      {"90 00", "8765"}, {"+", "8765"},     {"9000x", "8765"},
        {" 9000", "8765"},      {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "8765"}, {"+-1", "8765"},
    };
    for (auto& [value, port] : cases) EXPECT_EQ(controlPort(value), port) << value.value_or("<unset>");
}

// Keys are 64 lowercase hex digits, and two calls in a row give different keys.
TEST(ControlAccess, keysAre64HexDigitsAndDifferEachTime) {
    std::string a = makeControlKey(), b = makeControlKey();
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{64}"))) << a;
    EXPECT_TRUE(std::regex_match(b, std::regex("[0-9a-f]{64}"))) << b;
    EXPECT_NE(a, b);
}

// An executable under X.app/Contents/MacOS belongs to the X.app bundle; any other executable's
// bundle is its own folder.
TEST(Installation, findsTheBundleAroundTheExecutable) {
    EXPECT_EQ(Installation::bundleOf("/opt/Halvek.app/Contents/MacOS/Halvek"), "/opt/Halvek.app");
    EXPECT_EQ(Installation::bundleOf("/work/build/app/Halvek"), "/work/build/app");
}

// A bundle keeps its files under Contents/Resources and Contents/MacOS. A flat package keeps them
// directly in the executable's folder. In both cases data() is the given data folder plus
// "Halvek".
TEST(Installation, aBundleKeepsTheMacLayoutAnInstalledPackageLiesFlat) {
    Installation bundle = Installation::of("/opt/Halvek.app/Contents/MacOS/Halvek", "/d");
    EXPECT_FALSE(bundle.flat);
    EXPECT_EQ(bundle.configFile(), "/opt/Halvek.app/Contents/Resources/config.json");
    EXPECT_EQ(bundle.helper(), "/opt/Halvek.app/Contents/MacOS/hostbridge");
    Installation package = Installation::of("/usr/lib/halvek/halvek", "/d");
    EXPECT_TRUE(package.flat);
    EXPECT_EQ(package.bundle, "/usr/lib/halvek");
    struct Case {
        std::string path, expected;
    };
    for (const auto& c : {Case{package.configFile(), "/usr/lib/halvek/config.json"},
                          Case{package.infoFile(), "/usr/lib/halvek/info.json"},
                          Case{package.bundledNode(), "/usr/lib/halvek/node"},
                          Case{package.helper(), "/usr/lib/halvek/hostbridge"},
                          Case{package.bundledRoot(), "/usr/lib/halvek/server"}, Case{package.data(), "/d/Halvek"}})
        EXPECT_EQ(c.path, c.expected);
}
