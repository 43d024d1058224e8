// The Debian package that scripts/package builds: lintian finds no errors in it, and
// unpacked into a fresh folder its `halvek` starts its own server and hostbridge, which
// answer as from the checkout.

#include "chain.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace halvek::test;

namespace {

// The package in the build folder, "" when there is none.
std::string packageFile() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(HALVEK_PACKAGE_DIR, ec))
        if (entry.path().extension() == ".deb") return entry.path().string();
    return {};
}

// scripts/test builds the package and sets HALVEK_REQUIRE_PACKAGE, so there a missing
// package fails instead of skipping.
#define NEED_PACKAGE(deb)                                                                               \
    if ((deb).empty()) {                                                                                \
        if (std::getenv("HALVEK_REQUIRE_PACKAGE")) FAIL() << "no Debian package in " HALVEK_PACKAGE_DIR; \
        GTEST_SKIP() << "no Debian package in " HALVEK_PACKAGE_DIR " (scripts/package builds it)";       \
    }

// A shell command's status and its output (standard error included).
std::pair<int, std::string> shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, ""};
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Package, passesLintianWithoutErrors) {
    std::string deb = packageFile();
    NEED_PACKAGE(deb);
    if (shell("command -v lintian").first != 0) GTEST_SKIP() << "needs lintian (scripts/install-deps test installs it)";
    auto [status, output] = shell("lintian --fail-on error --no-tag-display-limit '" + deb + "'");
    EXPECT_EQ(status, 0) << output;
}

TEST(Package, unpackedItsHalvekRunsItsOwnServerAndHostbridge) {
    std::string deb = packageFile();
    NEED_PACKAGE(deb);
    if (nodeExecutable().empty()) GTEST_SKIP() << "needs Node.js";
    TempFolder unpacked;  // outlives the chain, which ends what runs from it first
    auto [status, output] = shell("dpkg-deb -x '" + deb + "' '" + unpacked.path() + "'");
    ASSERT_EQ(status, 0) << output;
    std::string bundle = unpacked / "usr/lib/halvek/Contents";
    // The menu finds it: a valid desktop entry, its command and its icon in the hicolor theme.
    auto [valid, complaints] = shell("desktop-file-validate '" + (unpacked / "usr/share/applications/halvek.desktop") + "'");
    EXPECT_EQ(valid, 0) << complaints;
    EXPECT_NE(readFile(unpacked / "usr/share/applications/halvek.desktop").find("\nExec=halvek\n"), std::string::npos);
    for (const char* icon : {"scalable/apps/halvek.svg", "48x48/apps/halvek.png", "256x256/apps/halvek.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(unpacked / "usr/share/icons/hicolor/" + icon)) << icon;
    // What the nodejs package it depends on puts beside it.
    std::filesystem::create_symlink(nodeExecutable(), unpacked / "usr/bin/node");

    Chain chain(unpacked / "usr/bin/halvek");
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

    // Everything runs from the unpacked folder, with the version the package carries.
    EXPECT_NE(readFile("/proc/" + std::to_string(server) + "/cmdline").find(bundle + "/Resources/server/mac/server.js"),
              std::string::npos);
    EXPECT_EQ(environOf(server, "OSTRANE_HELPER"), bundle + "/MacOS/hostbridge");
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(bridge) + "/exe").string(),
              bundle + "/MacOS/hostbridge");
    EXPECT_EQ(environOf(server, "OSTRANE_VERSION"), HALVEK_VERSION);
    EXPECT_EQ(environOf(server, "OSTRANE_DATA"), chain.dir / "data/Halvek");

    std::string key = environOf(server, "OSTRANE_CONTROL");
    auto [stateStatus, body] = httpGet(port, "/host/state", key);
    ASSERT_EQ(stateStatus, 200) << body;
    auto state = nlohmann::json::parse(body, nullptr, false);
    ASSERT_TRUE(state.is_object()) << body;
    EXPECT_TRUE(state["permissions"]["ax"].is_boolean()) << body;
    EXPECT_EQ(state["port"], port);
    EXPECT_EQ(httpGet(port, "/host/state", "").first, 403);
    // The page devices open.
    auto [pageStatus, page] = httpGet(port, "/", "");
    EXPECT_EQ(pageStatus, 200);
    EXPECT_NE(page.find("<html"), std::string::npos);

    ::kill(chain.halvek, SIGTERM);
    int exitStatus = -1;
    ASSERT_TRUE(waitFor(15, [&] { return waitpid(chain.halvek, &exitStatus, WNOHANG) == chain.halvek; }));
    chain.halvek = 0;
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << exitStatus;
    EXPECT_TRUE(waitFor(15, [&] { return !alive(server) && !alive(bridge); }));
}

}  // namespace
