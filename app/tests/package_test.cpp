// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package that scripts/package builds: lintian finds no errors in it, and
// unpacked into a fresh folder its `halvek` starts its own server and hostbridge, which
// answer as from the checkout.

#include "chain.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <regex>

#include <fcntl.h>
#include <spawn.h>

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

// The Node.js the package test runs the server with: Debian 12's own (18), which scripts/test
// unpacks and names in HALVEK_NODE18, the oldest the package accepts; else the system's.
std::string packageNode() {
    if (const char* node18 = std::getenv("HALVEK_NODE18")) return node18;
    return std::getenv("HALVEK_REQUIRE_PACKAGE") ? "" : nodeExecutable();
}

// An Xvfb on a display number it picks itself, stopped by the destructor.
struct Xvfb {
    pid_t pid = 0;
    std::string display;
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x800x24", nullptr};
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char c;
        while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~Xvfb() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(Package, namesItsLicencesInDep5ItsDesktopsAndValidMetainfo) {
    std::string deb = packageFile();
    NEED_PACKAGE(deb);
    TempFolder unpacked;
    auto [status, output] = shell("dpkg-deb -x '" + deb + "' '" + unpacked.path() + "'");
    ASSERT_EQ(status, 0) << output;
    std::string copyright = readFile(unpacked / "usr/share/doc/halvek/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("Files: *\nCopyright: "), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: GPL-3+\n"), std::string::npos);
    EXPECT_EQ(copyright.find("UNLICENSED"), std::string::npos);
    // Every short name a Files paragraph uses has a paragraph of its own with its text.
    std::regex filesLicense(R"(\nFiles: [^\n]*\nCopyright: [^\n]*\nLicense: ([^\n]*))");
    size_t files = 0;
    for (std::sregex_iterator it(copyright.begin(), copyright.end(), filesLicense), end; it != end; ++it, ++files) {
        std::string names = (*it)[1];
        std::regex name(R"([A-Za-z0-9.+-]+)");
        for (std::sregex_iterator n(names.begin(), names.end(), name), none; n != none; ++n) {
            if (n->str() == "and" || n->str() == "or") continue;
            EXPECT_NE(copyright.find("\n\nLicense: " + n->str() + "\n "), std::string::npos) << n->str();
        }
    }
    EXPECT_GE(files, 3u) << copyright;
    EXPECT_NE(copyright.find("License: MPL-2.0"), std::string::npos) << "node-datachannel's";
    // The maintainer is a role under a reserved domain, and the description names the desktops.
    auto [fieldsStatus, fields] = shell("dpkg-deb -f '" + deb + "' Maintainer Description");
    EXPECT_NE(fields.find("Maintainer: Halvek developers <packages@halvek.invalid>"), std::string::npos) << fields;
    for (const char* desktop : {"X11", "GNOME on Wayland", "sway"}) EXPECT_NE(fields.find(desktop), std::string::npos) << desktop;
    std::string metainfo = unpacked / "usr/share/metainfo/invalid.halvek.Halvek.metainfo.xml";
    ASSERT_TRUE(std::filesystem::is_regular_file(metainfo));
    EXPECT_NE(readFile(metainfo).find("<release version=\"" HALVEK_VERSION "\""), std::string::npos);
    if (shell("command -v appstreamcli").first != 0) {
        if (std::getenv("HALVEK_REQUIRE_PACKAGE")) FAIL() << "needs appstreamcli (scripts/install-deps test installs it)";
        GTEST_SKIP() << "needs appstreamcli";
    }
    auto [valid, report] = shell("appstreamcli validate --no-net '" + metainfo + "'");
    EXPECT_EQ(valid, 0) << report;
}

TEST(Package, unpackedItsHalvekRunsItsOwnServerAndHostbridge) {
    std::string deb = packageFile();
    NEED_PACKAGE(deb);
    std::string node = packageNode();
    if (node.empty() && std::getenv("HALVEK_REQUIRE_PACKAGE")) FAIL() << "HALVEK_NODE18 names no Node.js (scripts/debian-node)";
    if (node.empty()) GTEST_SKIP() << "needs Node.js";
    TempFolder unpacked;  // outlives the chain, which ends what runs from it first
    auto [status, output] = shell("dpkg-deb -x '" + deb + "' '" + unpacked.path() + "'");
    ASSERT_EQ(status, 0) << output;
    std::string home = unpacked / "usr/lib/halvek";
    // The flat layout: nothing of the macOS bundle's folders.
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/halvek"));
    EXPECT_FALSE(std::filesystem::exists(home + "/Contents"));
    // What it depends on is what runs it: Node.js 18.20 or later.
    auto [fieldStatus, depends] = shell("dpkg-deb -f '" + deb + "' Depends");
    EXPECT_NE(depends.find("nodejs (>= 18.20)"), std::string::npos) << depends;
    // The menu finds it: a valid desktop entry, its command and its icon in the hicolor theme.
    auto [valid, complaints] = shell("desktop-file-validate '" + (unpacked / "usr/share/applications/halvek.desktop") + "'");
    EXPECT_EQ(valid, 0) << complaints;
    EXPECT_NE(readFile(unpacked / "usr/share/applications/halvek.desktop").find("\nExec=halvek\n"), std::string::npos);
    for (const char* icon : {"scalable/apps/halvek.svg", "48x48/apps/halvek.png", "256x256/apps/halvek.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(unpacked / "usr/share/icons/hicolor/" + icon)) << icon;
    // What the nodejs package it depends on puts beside it.
    std::filesystem::create_symlink(node, unpacked / "usr/bin/node");

    // On a real X display, so the window that a second start brings up can be seen.
    Xvfb x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    Chain chain(unpacked / "usr/bin/halvek");
    chain.environment = {"QT_QPA_PLATFORM=", "DISPLAY=" + x.display};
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
    EXPECT_NE(readFile("/proc/" + std::to_string(server) + "/cmdline").find(home + "/server/mac/server.js"),
              std::string::npos);
    EXPECT_EQ(environOf(server, "OSTRANE_HELPER"), home + "/hostbridge");
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(bridge) + "/exe").string(), home + "/hostbridge");
    if (std::getenv("HALVEK_NODE18")) {
        // Debian's Node.js 18 is the one that runs on libnode 108.
        auto [versionStatus, version] = shell("'" + node + "' --version");
        EXPECT_EQ(version.rfind("v18.", 0), 0u) << version;
        EXPECT_NE(readFile("/proc/" + std::to_string(server) + "/maps").find("/libnode.so.108"), std::string::npos);
    }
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

    // A second start in the session ends at once, and the first copy's window comes up on the
    // pane it named (a word that names none is passed over); the log and the server stay.
    std::string logBefore = chain.logText();
    std::string env = "env -u QT_QPA_PLATFORM DISPLAY=" + x.display + " XDG_RUNTIME_DIR='" + (chain.dir / "run") +
                      "' XDG_STATE_HOME='" + (chain.dir / "state") + "' ";
    auto [secondStatus, secondOutput] =
        shell(env + "timeout 20 '" + (unpacked / "usr/bin/halvek") + "' --pane=bogus --pane=connect");
    EXPECT_EQ(secondStatus, 0) << secondOutput;
    EXPECT_TRUE(waitFor(20, [&] {
        return shell("DISPLAY=" + x.display + " xdotool search --onlyvisible --name '^Connect a Device$'").first == 0;
    })) << shell("DISPLAY=" + x.display + " xwininfo -root -tree").second;
    EXPECT_EQ(chain.logText().rfind(logBefore, 0), 0u) << "the log was emptied";
    EXPECT_EQ(chain.server(), server);
    EXPECT_EQ(childrenOf(chain.halvek).size(), 1u);

    ::kill(chain.halvek, SIGTERM);
    int exitStatus = -1;
    ASSERT_TRUE(waitFor(15, [&] { return waitpid(chain.halvek, &exitStatus, WNOHANG) == chain.halvek; }));
    chain.halvek = 0;
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << exitStatus;
    EXPECT_TRUE(waitFor(15, [&] { return !alive(server) && !alive(bridge); }));
}

}  // namespace
