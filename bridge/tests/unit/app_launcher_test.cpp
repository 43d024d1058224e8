// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_workspace.h"
#include "runtime/commands.h"
#include "runtime/manual_loop.h"
#include "runtime/no_operations.h"
#include "services/app_launcher.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

class Recorder final : public Emitter {
public:
    void emit(uint8_t type, Bytes payload) override {
        if (type == frame::message) messages.push_back(Json::parse(payload.begin(), payload.end()));
    }
    std::vector<Json> take() { return std::exchange(messages, {}); }
    std::vector<Json> messages;
};

std::vector<uint8_t> unbase64(const std::string& text) {
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = bits << 6 | uint32_t(alphabet.find(c));
        if ((count += 6) >= 8) out.push_back(uint8_t(bits >> (count -= 8)));
    }
    return out;
}

// Width and height from a base64 PNG's header; (0, 0) when it is no PNG.
std::pair<int, int> pngSize(const std::string& icon) {
    auto b = unbase64(icon);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin())) return {0, 0};
    auto be = [&](size_t i) { return int(b[i]) << 24 | int(b[i + 1]) << 16 | int(b[i + 2]) << 8 | int(b[i + 3]); };
    return {be(16), be(20)};
}

std::vector<std::string> ids(const Json& apps) {
    std::vector<std::string> out;
    for (auto& e : apps["list"]) out.push_back(e["id"]);
    return out;
}

RunningApplication running(int32_t pid, std::string id, std::string path, bool active = false) {
    RunningApplication app;
    app.pid = pid;
    app.id = std::move(id);
    app.path = std::move(path);
    app.active = active;
    return app;
}

// The Finder, Mail and Notes in the Dock, Safari and Mail running.
class AppLauncherTest : public ::testing::Test {
protected:
    AppLauncherTest() : launcher(ws, out, loop.main()) {
        for (auto p : {ws.finder.path, std::string("/Applications/Mail.app"), std::string("/Applications/Notes.app"),
                       std::string("/Applications/Safari.app")}) {
            ws.files.insert(p);
            ws.iconColours[p] = 0x3366ccff;
        }
        ws.keep("com.apple.mail", "Mail", "file:///Applications/Mail.app/");
        ws.keep("com.apple.Notes", "", "file:///Applications/Notes.app/");
        ws.running = {running(10, "com.apple.Safari", "/Applications/Safari.app", true),
                      running(11, "com.apple.mail", "/Applications/Mail.app")};
        ws.running[0].name = "Safari";
        ws.installed["com.apple.Safari"] = "/Applications/Safari.app";
    }

    Json listOnce(std::set<std::string> have, int px) {
        launcher.listApps(have, px);
        auto messages = out.take();
        EXPECT_FALSE(messages.empty());
        return messages.empty() ? Json() : messages[0];
    }

    ManualLoop loop;
    SimWorkspace ws;
    Recorder out;
    AppLauncher launcher;
};

TEST_F(AppLauncherTest, FinderFirstThenDockThenOtherRunningApplications) {
    auto apps = listOnce({"*"}, 0);
    EXPECT_EQ(apps["t"], "apps");
    EXPECT_FALSE(apps.contains("later"));
    EXPECT_EQ(ids(apps), (std::vector<std::string>{"com.apple.finder", "com.apple.mail", "com.apple.Notes",
                                                   "com.apple.Safari"}));
    auto& list = apps["list"];
    EXPECT_EQ(list[0], (Json{{"id", "com.apple.finder"}, {"name", "Finder"}, {"running", false}, {"active", false}}));
    EXPECT_EQ(list[1], (Json{{"id", "com.apple.mail"}, {"name", "Mail"}, {"running", true}, {"active", false}}));
    EXPECT_EQ(list[2]["name"], "Notes"); // no label: the bundle's name without extension
    EXPECT_EQ(list[2]["running"], false);
    EXPECT_EQ(list[3], (Json{{"id", "com.apple.Safari"}, {"name", "Safari"}, {"running", true}, {"active", true}}));
    for (auto& entry : list) EXPECT_FALSE(entry.contains("path"));
}

TEST_F(AppLauncherTest, SkipsWhatCannotBeListed) {
    ws.files.erase(ws.finder.path);                                           // no Finder
    ws.keep("com.gone", "Gone", "file:///Applications/Gone.app");             // deleted bundle
    ws.keep("com.apple.mail", "Mail again", "file:///Applications/Mail.app"); // twice in the Dock
    ws.kept.push_back({{"tile-data", {{"file-label", "No id"}, {"file-data", {{"_CFURLString", "file:///x"}}}}}});
    ws.kept.push_back({{"tile-data", {{"bundle-identifier", "com.nourl"}, {"file-data", {{"_CFURLString", 7}}}}}});
    ws.kept.push_back({{"tile-data", {{"bundle-identifier", "com.notaurl"}, {"file-data", {{"_CFURLString", "Mail"}}}}}});
    ws.kept.push_back({{"tile-data", "not a dictionary"}});
    ws.kept.push_back({{"spacer", true}});
    ws.files.insert("/Applications/Helper.app");
    ws.files.insert("/Applications/Loose");
    auto accessory = running(20, "com.helper", "/Applications/Helper.app");
    accessory.regular = false;
    auto nameless = running(21, "", "/Applications/Loose");
    nameless.id.reset();
    auto pathless = running(22, "com.pathless", "");
    pathless.path.reset();
    auto missing = running(23, "com.missing", "/Applications/Missing.app");
    ws.running.insert(ws.running.end(), {accessory, nameless, pathless, missing});

    auto apps = listOnce({"*"}, 0);
    EXPECT_EQ(ids(apps), (std::vector<std::string>{"com.apple.mail", "com.apple.Notes", "com.apple.Safari"}));
    EXPECT_EQ(apps["list"][0]["name"], "Mail");
}

TEST_F(AppLauncherTest, DockPreferencesOfTheWrongShapeCountAsEmpty) {
    for (Json kept : {Json(), Json("apps"), Json::object(), Json::array({Json::object(), Json(3)})}) {
        ws.kept = kept;
        EXPECT_EQ(ids(listOnce({"*"}, 0)),
                  (std::vector<std::string>{"com.apple.finder", "com.apple.Safari", "com.apple.mail"}))
            << kept.dump();
    }
}

TEST_F(AppLauncherTest, DockUrlsArePercentDecodedAndNamedAfterTheirLastComponent) {
    ws.kept = Json::array();
    ws.files.insert("/Applications/Visual Studio.app");
    ws.keep("com.vs", "", "file://localhost/Applications/Visual%20Studio.app/");
    ws.keep("com.web", "Web", "https://example.org/app");
    auto apps = listOnce({"*"}, 0);
    EXPECT_EQ(ids(apps), (std::vector<std::string>{"com.apple.finder", "com.vs", "com.apple.Safari", "com.apple.mail"}));
    EXPECT_EQ(apps["list"][1]["name"], "Visual Studio");
}

TEST_F(AppLauncherTest, InlineIconsAreNinetySixPixelPNGsUnlessTheDeviceHasThem) {
    ws.iconColours.erase("/Applications/Notes.app"); // cannot be drawn
    auto apps = listOnce({"com.apple.mail"}, 0);
    for (auto& entry : apps["list"]) {
        if (entry["id"] == "com.apple.mail") {
            EXPECT_FALSE(entry.contains("icon"));
        } else if (entry["id"] == "com.apple.Notes") {
            EXPECT_EQ(entry["icon"], "");
        } else {
            ASSERT_TRUE(entry.contains("icon")) << entry["id"];
            EXPECT_EQ(pngSize(entry["icon"]), std::make_pair(96, 96)) << entry["id"];
        }
    }
    auto without = listOnce({"*"}, 0);
    for (auto& entry : without["list"]) EXPECT_FALSE(entry.contains("icon"));
}

TEST_F(AppLauncherTest, LaterIconsFollowTheListOnePerJob) {
    ws.iconColours.erase("/Applications/Notes.app");
    launcher.listApps({"com.apple.finder"}, 256);
    auto first = out.take();
    ASSERT_EQ(first.size(), 2u); // the list, then the first icon right away
    EXPECT_EQ(first[0]["later"], true);
    for (auto& entry : first[0]["list"]) EXPECT_FALSE(entry.contains("icon"));
    EXPECT_EQ(first[1]["t"], "appicon");
    EXPECT_EQ(first[1]["id"], "com.apple.mail");
    EXPECT_EQ(pngSize(first[1]["icon"]), std::make_pair(256, 256));

    // The others come as separate jobs; Notes has no icon and is passed over.
    loop.runReady();
    auto rest = out.take();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]["id"], "com.apple.Safari");
    EXPECT_EQ(ws.iconSizes, (std::vector<int>{256, 256, 256}));
}

TEST_F(AppLauncherTest, IconsDoNotBlockOtherWork) {
    launcher.listApps({}, 64);
    EXPECT_EQ(out.take().size(), 2u);
    bool ran = false;
    loop.main().async([&] { ran = true; });
    loop.runReady();
    EXPECT_TRUE(ran);
    EXPECT_EQ(out.take().size(), 3u);
}

TEST_F(AppLauncherTest, EveryInstalledApplicationIsListedWithWhetherItRuns) {
    ws.all = {{"com.apple.mail", "Mail", "/Applications/Mail.app"},
              {"com.apple.Notes", "Notes", "/Applications/Notes.app"},
              {"org.example.Unseen", "Unseen", "/Applications/Unseen.app"}};
    launcher.listInstalled({"com.apple.Notes"}, 0);
    auto messages = out.take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["t"], "allapps");
    const auto& list = messages[0]["list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["name"], "Mail");
    EXPECT_EQ(list[0]["running"], true);
    EXPECT_EQ(pngSize(list[0]["icon"]), std::make_pair(96, 96));
    EXPECT_FALSE(list[1].contains("icon")) << "the device holds it";
    EXPECT_EQ(list[2]["running"], false);
    EXPECT_EQ(list[2]["icon"], "") << "no icon to draw";

    // Icons one by one at the size asked.
    launcher.listInstalled({}, 64);
    auto later = out.take();
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0]["later"], true);
    EXPECT_EQ(later[1]["t"], "appicon");
    EXPECT_EQ(later[1]["id"], "com.apple.mail");
}

TEST_F(AppLauncherTest, OpeningListsAgainAfterTheLaunchCompletes) {
    launcher.openApp("com.unknown");
    EXPECT_TRUE(ws.opened.empty());

    launcher.openApp("com.apple.Safari");
    EXPECT_EQ(ws.opened, (std::vector<std::string>{"/Applications/Safari.app"}));
    loop.advance(2);
    EXPECT_TRUE(out.take().empty()); // still launching
    ws.finishOpens();
    loop.advance(0.39);
    EXPECT_TRUE(out.take().empty());
    loop.advance(0.01);
    auto messages = out.take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["t"], "apps");
    for (auto& entry : messages[0]["list"]) EXPECT_FALSE(entry.contains("icon"));
}

TEST_F(AppLauncherTest, HideReachesTheFirstRunningInstanceAndQuitEveryOne) {
    ws.running.push_back(running(12, "com.apple.Safari", "/Applications/Safari.app"));
    EXPECT_EQ(launcher.runningApp("com.apple.Safari")->pid, 10);
    EXPECT_FALSE(launcher.runningApp("com.apple.Notes"));

    NoOperations none;
    Operations ops = none.all();
    Operations withApps{ops.pointer, ops.keyboard, ops.reports, ops.probe, ops.stream, ops.displays,
                        ops.fitting,  ops.clipboard, ops.focus, ops.audio,  launcher};
    SharedState state;
    Commands commands(withApps, state, loop.main());

    commands.handle({{"t", "hide"}, {"id", "com.apple.Safari"}});
    commands.handle({{"t", "hide"}, {"id", "com.apple.Notes"}});
    EXPECT_EQ(ws.hidden, (std::vector<int32_t>{10}));

    commands.handle({{"t", "quit"}, {"id", "com.apple.Notes"}}); // not running: only the list follows
    commands.handle({{"t", "quit"}, {"id", "com.apple.mail"}});
    EXPECT_EQ(ws.terminated, (std::vector<int32_t>{11}));
    commands.handle({{"t", "quit"}, {"id", "com.apple.Safari"}});
    EXPECT_EQ(ws.terminated, (std::vector<int32_t>{11, 10, 12}));
    loop.advance(0.79);
    EXPECT_TRUE(out.take().empty());
    loop.advance(0.01);
    auto lists = out.take();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0]["t"], "apps");
}

} // namespace
} // namespace hb
