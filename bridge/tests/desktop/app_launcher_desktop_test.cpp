// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"
#include "support/child_program.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace hbtest {
namespace {

namespace fs = std::filesystem;

const char* witnessId = "halvek-app-witness.desktop";

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The lines of a file once it exists, within `seconds`.
std::vector<std::string> linesOf(const fs::path& file, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string valueOf(const std::vector<std::string>& lines, const std::string& key) {
    for (auto& l : lines)
        if (l.rfind(key, 0) == 0) return l.substr(key.size());
    return "";
}

std::pair<int, int> pngSize(const std::string& icon) {
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> b;
    uint32_t bits = 0;
    int count = 0;
    for (char c : icon.substr(0, 40)) {
        bits = bits << 6 | uint32_t(alphabet.find(c));
        if ((count += 6) >= 8) b.push_back(uint8_t(bits >> (count -= 8)));
    }
    if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
    auto be = [&](size_t i) { return int(b[i]) << 24 | int(b[i + 1]) << 16 | int(b[i + 2]) << 8 | int(b[i + 3]); };
    return {be(16), be(20)};
}

const nlohmann::json* entry(const nlohmann::json& apps, const std::string& id) {
    for (auto& e : apps["list"])
        if (e["id"] == id) return &e;
    return nullptr;
}

std::vector<std::string> ids(const nlohmann::json& apps) {
    std::vector<std::string> out;
    for (auto& e : apps["list"]) out.push_back(e["id"]);
    return out;
}

// Ends what the test started outside its own process groups (launched applications).
struct Cleanup {
    fs::path dir;
    std::vector<pid_t> pids;
    ~Cleanup() {
        for (pid_t p : pids) kill(p, SIGKILL);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

bool gone(pid_t pid, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Our own children are reaped by ChildProgram; others by hostbridge.
        if (kill(pid, 0) != 0) return true;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Desktop entries in temporary XDG folders, a kept application from GSettings, a running
// witness window; the real hostbridge lists, opens and quits them.
TEST(AppLauncherDesktop, ListsOpensAndQuitsDesktopEntries) {
    if (!haveProgram("Xvfb") || !haveProgram("xdotool") || !haveProgram("glib-compile-schemas"))
        GTEST_SKIP() << "needs Xvfb, xdotool and glib-compile-schemas";
    XServer x;
    ASSERT_TRUE(x.running());

    char pattern[] = "/tmp/hbtest-apps-XXXXXX";
    Cleanup cleanup{mkdtemp(pattern), {}};
    fs::path dir = cleanup.dir;
    std::string tool = std::string(TEST_TOOLS_DIR) + "/app_witness";
    fs::path report = dir / "opened report";
    write(dir / "home/applications" / witnessId,
          "[Desktop Entry]\nType=Application\nName=Halvek Witness\nIcon=halvek-witness\n"
          "Exec=\"" + tool + "\" \"" + report.string() + "\" halvek-app-witness %U --name=%c \"100%% sure\" %i\n");
    write(dir / "data/applications/halvek-files.desktop",
          "[Desktop Entry]\nType=Application\nName=Files\nExec=true\nMimeType=inode/directory;\n");
    write(dir / "data/applications/halvek/kept.desktop",
          "[Desktop Entry]\nType=Application\nName=Kept\nExec=true\nIcon=halvek-witness\n");
    write(dir / "data/applications/halvek-broken.desktop", "[Desktop Entry]\nType=Application\nName=Broken\n"
                                                           "Exec=\"unterminated\n");
    write(dir / "data/icons/hicolor/scalable/apps/halvek-witness.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
          "<circle cx='8' cy='8' r='7' fill='#2a7'/></svg>");
    write(dir / "schemas/org.gnome.shell.gschema.xml",
          "<schemalist><schema id='org.gnome.shell' path='/org/gnome/shell/'>"
          "<key name='favorite-apps' type='as'><default>['halvek-kept.desktop', 'gone.desktop']</default></key>"
          "</schema></schemalist>");
    ASSERT_EQ(std::system(("glib-compile-schemas '" + (dir / "schemas").string() + "'").c_str()), 0);

    std::map<std::string, std::optional<std::string>> env = {
        {"DISPLAY", x.name()},
        {"XDG_DATA_HOME", (dir / "home").string()},
        {"XDG_DATA_DIRS", (dir / "data").string()},
        {"XDG_CONFIG_HOME", (dir / "config").string()},
        {"XDG_CONFIG_DIRS", (dir / "config").string()},
        {"XDG_CURRENT_DESKTOP", std::nullopt},
        {"GSETTINGS_SCHEMA_DIR", (dir / "schemas").string()},
        {"GSETTINGS_BACKEND", "memory"},
        {"HOSTBRIDGE_BACKEND", "x11"},
    };

    // One instance runs before hostbridge starts; it is known by its window class. It also
    // stands in for a window manager that closes windows on _NET_CLOSE_WINDOW.
    ChildProgram first({tool, (dir / "first report").string(), "halvek-app-witness", "--wm"}, env);
    ASSERT_FALSE(linesOf(dir / "first report").empty());
    for (int i = 0; i < 200 && x.run("timeout 10 xdotool search --name halvek-app-witness").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    BridgeProcess bridge(env);
    bridge.send(R"({"t":"apps"})");
    auto apps = bridge.waitFor("apps");
    ASSERT_TRUE(apps);
    EXPECT_EQ(ids(*apps), (std::vector<std::string>{"halvek-files.desktop", "halvek-kept.desktop", witnessId}));
    EXPECT_EQ((*apps)["list"][0]["name"], "Files");
    EXPECT_EQ((*apps)["list"][0]["icon"], "");
    auto* witness = entry(*apps, witnessId);
    ASSERT_TRUE(witness);
    EXPECT_EQ((*witness)["name"], "Halvek Witness");
    EXPECT_EQ((*witness)["running"], true);
    EXPECT_EQ(pngSize((*witness)["icon"]), std::make_pair(96, 96));
    EXPECT_EQ((*entry(*apps, "halvek-kept.desktop"))["running"], false);

    // Icons later, at the asked size, not for what the device has.
    bridge.send(R"({"t":"apps","px":128,"have":["halvek-kept.desktop"]})");
    auto later = bridge.waitFor("apps");
    ASSERT_TRUE(later);
    EXPECT_EQ((*later)["later"], true);
    auto icon = bridge.waitFor("appicon");
    ASSERT_TRUE(icon);
    EXPECT_EQ((*icon)["id"], witnessId);
    EXPECT_EQ(pngSize((*icon)["icon"]), std::make_pair(128, 128));

    // Open: Exec split and expanded, no shell, clean signals, no inherited descriptors.
    bridge.send(std::string(R"({"t":"open","id":")") + witnessId + "\"}");
    auto lines = linesOf(report);
    ASSERT_FALSE(lines.empty()) << "the application was not started";
    pid_t opened = pid_t(std::atoi(valueOf(lines, "pid:").c_str()));
    cleanup.pids.push_back(opened);
    std::vector<std::string> args;
    for (auto& l : lines)
        if (l.rfind("arg:", 0) == 0) args.push_back(l.substr(4));
    EXPECT_EQ(args, (std::vector<std::string>{tool, report.string(), "halvek-app-witness", "--name=Halvek Witness",
                                              "100% sure", "--icon", "halvek-witness"}));
    EXPECT_EQ(valueOf(lines, "SigBlk:\t"), "0000000000000000");
    // The C library keeps its two internal signals (32 and 33) ignored across posix_spawn;
    // every ordinary signal must be back to its default.
    EXPECT_EQ(std::stoull(valueOf(lines, "SigIgn:\t"), nullptr, 16) & 0x7fffffffULL, 0u);
    std::vector<std::string> fds;
    for (auto& l : lines)
        if (l.rfind("fd:", 0) == 0) fds.push_back(l.substr(3));
    EXPECT_EQ(fds, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(valueOf(lines, "sid:"), std::to_string(opened)); // a session of its own
    auto afterOpen = bridge.waitFor("apps");
    ASSERT_TRUE(afterOpen);
    EXPECT_FALSE((*afterOpen)["list"][0].contains("icon"));

    // Unknown and broken entries open nothing; the bridge carries on.
    bridge.send(R"({"t":"open","id":"halvek-broken.desktop"})");
    bridge.send(R"({"t":"open","id":"nothing.desktop"})");

    // Hide asks the window manager to iconify the first instance.
    bridge.send(std::string(R"({"t":"hide","id":")") + witnessId + "\"}");
    EXPECT_EQ(linesOf(dir / "first report.events"), (std::vector<std::string>{"iconify"}));

    // Quit acts on the application: through the window manager, both the instance that ran
    // before and the one just opened close; a list follows.
    bridge.send(std::string(R"({"t":"quit","id":")") + witnessId + "\"}");
    EXPECT_TRUE(gone(opened, 5)) << "the opened instance did not close";
    EXPECT_TRUE(gone(first.pid(), 5)) << "the first instance did not close";
    EXPECT_EQ(linesOf(dir / "first report.events"), (std::vector<std::string>{"iconify", "close"}));
    auto last = bridge.waitFor("apps");
    ASSERT_TRUE(last);
    EXPECT_EQ(ids(*last), (std::vector<std::string>{"halvek-files.desktop", "halvek-kept.desktop"}));
}

} // namespace
} // namespace hbtest
