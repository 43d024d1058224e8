// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"
#include "runtime/manual_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A listening socket standing in for a compositor: the choice only checks that it answers.
struct FakeCompositor {
    fs::path dir = fs::temp_directory_path() / ("hbtest-wayland-" + std::to_string(getpid()));
    int fd = -1;
    FakeCompositor() {
        fs::create_directories(dir);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = (dir / "wayland-test").string();
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~FakeCompositor() {
        if (fd >= 0) close(fd);
        fs::remove_all(dir);
    }
};

// Back-ends that record being asked and start or fail as the case says.
struct Table {
    std::vector<std::string> asked;
    std::vector<std::string> failing;
    std::vector<hb::Backend> backends(const std::vector<std::string>& names) {
        std::vector<hb::Backend> out;
        for (const auto& name : names)
            out.push_back({name, [this, name](hb::Runtime& runtime, const hb::Environment&, std::string& whyNot)
                                     -> std::unique_ptr<hb::Desktop> {
                               asked.push_back(name);
                               if (std::find(failing.begin(), failing.end(), name) != failing.end()) {
                                   whyNot = name + " refused";
                                   return nullptr;
                               }
                               std::unique_ptr<hb::Desktop> desktop = hb::makeSimDesktopWith(runtime);
                               desktop->backend = name;
                               return desktop;
                           }});
        return out;
    }
};

TEST(DesktopChoice, FollowsTheSessionAndFailsRatherThanPretending) {
    FakeCompositor compositor;
    ASSERT_GE(compositor.fd, 0);
    std::string runtimeDir = compositor.dir.string();
    struct Case {
        std::string what;
        std::map<std::string, std::string> env;
        std::vector<std::string> failing;
        std::string backend;  // "" when the choice fails
        std::vector<std::string> asked;
        int status;
        std::string message;
    };
    std::vector<Case> cases{
        {"nothing named", {}, {}, "sim", {"sim"}, 0,
         "hostbridge: no display is named (DISPLAY and WAYLAND_DISPLAY are unset); using the in-memory desktop, which "
         "shows a test picture and sends input nowhere"},
        {"empty names count as unset", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOSTBRIDGE_BACKEND", ""}}, {},
         "sim", {"sim"}, 0, "hostbridge: no display is named (DISPLAY and WAYLAND_DISPLAY are unset); using the "
                            "in-memory desktop, which shows a test picture and sends input nowhere"},
        {"an X display", {{"DISPLAY", ":3"}}, {}, "x11", {"x11"}, 0, ""},
        {"an X display that does not answer", {{"DISPLAY", ":3"}}, {"x11"}, "", {"x11"}, 69, "hostbridge: x11 refused"},
        {"a GNOME session", {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", runtimeDir},
                             {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}, {"DISPLAY", ":0"}}, {}, "gnome", {"gnome"}, 0, ""},
        {"GNOME refusing is not a reason for Xwayland",
         {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", runtimeDir}, {"XDG_CURRENT_DESKTOP", "GNOME"},
          {"DISPLAY", ":0"}}, {"gnome"}, "", {"gnome"}, 69, "hostbridge: gnome refused"},
        {"another compositor", {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", runtimeDir},
                                {"XDG_CURRENT_DESKTOP", "sway"}, {"DISPLAY", ":0"}}, {}, "wlroots", {"wlroots"}, 0, ""},
        {"a compositor without the wlroots protocols, with Xwayland",
         {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", runtimeDir}, {"XDG_CURRENT_DESKTOP", "KDE"},
          {"DISPLAY", ":0"}}, {"wlroots"}, "x11", {"wlroots", "x11"}, 0,
         "hostbridge: wlroots refused; using the X display \":0\" instead"},
        {"a compositor without the wlroots protocols, nothing else",
         {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", runtimeDir}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         {"wlroots"}, "", {"wlroots"}, 69, "hostbridge: wlroots refused"},
        {"an absolute Wayland socket", {{"WAYLAND_DISPLAY", runtimeDir + "/wayland-test"}}, {}, "wlroots", {"wlroots"},
         0, ""},
        {"a Wayland display that does not answer, even with X beside it",
         {{"WAYLAND_DISPLAY", "wayland-gone"}, {"XDG_RUNTIME_DIR", runtimeDir}, {"DISPLAY", ":0"}}, {}, "", {}, 69,
         "hostbridge: cannot reach the Wayland display \"wayland-gone\" named by WAYLAND_DISPLAY (" + runtimeDir +
             "/wayland-gone)"},
        {"a Wayland name without its folder", {{"WAYLAND_DISPLAY", "wayland-test"}}, {}, "", {}, 69,
         "hostbridge: WAYLAND_DISPLAY names \"wayland-test\" but XDG_RUNTIME_DIR, where its socket lies, is not set"},
        {"forced sim beside a display", {{"HOSTBRIDGE_BACKEND", "sim"}, {"DISPLAY", ":0"}}, {}, "sim", {"sim"}, 0, ""},
        {"forced x11 that cannot start", {{"HOSTBRIDGE_BACKEND", "x11"}}, {"x11"}, "", {"x11"}, 69,
         "hostbridge: x11 refused"},
        {"forced x11 inside a Wayland session", {{"HOSTBRIDGE_BACKEND", "x11"}, {"WAYLAND_DISPLAY", "wayland-gone"},
                                                 {"DISPLAY", ":0"}}, {}, "x11", {"x11"}, 0, ""},
        {"an unknown name", {{"HOSTBRIDGE_BACKEND", "X11"}, {"DISPLAY", ":0"}}, {}, "", {}, 64,
         "hostbridge: unknown back-end \"X11\" (known: sim, x11, wlroots, gnome)"},
    };
    for (const auto& c : cases) {
        hb::ManualLoop loop;
        Table table;
        table.failing = c.failing;
        auto choice = hb::chooseDesktop(loop.runtime(), hb::Environment(c.env),
                                        table.backends({"sim", "x11", "wlroots", "gnome"}));
        EXPECT_EQ(choice.desktop ? choice.desktop->backend : "", c.backend) << c.what;
        EXPECT_EQ(table.asked, c.asked) << c.what;
        EXPECT_EQ(choice.status, c.status) << c.what;
        EXPECT_EQ(choice.message, c.message) << c.what;
    }
}

TEST(DesktopChoice, AKnownBackEndThatIsNotBuiltInIsUnavailableNotUnknown) {
    hb::ManualLoop loop;
    Table table;
    hb::Environment env(std::map<std::string, std::string>{{"HOSTBRIDGE_BACKEND", "gnome"}});
    auto choice = hb::chooseDesktop(loop.runtime(), env, table.backends({"sim", "x11"}));
    EXPECT_FALSE(choice.desktop);
    EXPECT_EQ(choice.status, 69);
    EXPECT_EQ(choice.message, "hostbridge: the gnome back-end is not part of this build");
    EXPECT_TRUE(table.asked.empty());
}

} // namespace
