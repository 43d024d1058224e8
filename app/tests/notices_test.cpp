// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

using namespace halvek;
using namespace halvek::test;
using json = nlohmann::json;

namespace {

// The ManualScheduler supplies Notices' clock, so tests move time only with advance.
struct NoticesTest : ::testing::Test {
    ManualScheduler clock;
    FakeNotifications center;
    MemoryPreferences preferences;
    Notices notices{center, preferences, clock};

    // Builds a decoded state with the given clients and notify setting. The dereference assumes
    // stateDoc edited this way always decodes.
    static HostState state(std::vector<json> clients, bool notify = true) {
        json doc = stateDoc();
        doc["clients"] = clients;
        doc["settings"]["notify"] = notify;
        return *HostState::decode(doc.dump());
    }
    std::vector<std::string> bodies() const {
        std::vector<std::string> out;
        for (auto& n : center.posted) out.push_back(n.body);
        return out;
    }
};

} // namespace

// Device d1 connects at 0 and is told. It reconnects with a new id at 60 and is not told, but at
// 120 another new id is told again, giving two notices with different 36-character identifiers.
TEST_F(NoticesTest, aDeviceReconnectingWithin120SecondsIsToldOnce) {
    auto none = state({});
    auto with = state({clientDoc(1, "Tab", "d1")});
    notices.stateChanged(none, with);
    clock.advance(60);
    notices.stateChanged(with, none);
    notices.stateChanged(none, state({clientDoc(2, "Tab", "d1")}));
    EXPECT_EQ(center.posted.size(), 1u);
    clock.advance(60);
    notices.stateChanged(none, state({clientDoc(3, "Tab", "d1")}));
    ASSERT_EQ(center.posted.size(), 2u);
    EXPECT_EQ(center.posted[0].title, "Device connected");
    EXPECT_EQ(center.posted[0].body, "Tab, on this Wi-Fi");
    EXPECT_NE(center.posted[0].identifier, center.posted[1].identifier);
    EXPECT_EQ(center.posted[0].identifier.size(), 36u);
    // Connection notices carry no address to open on click.
    EXPECT_TRUE(center.posted[0].url.empty());
}

// Clients with a device are keyed by it; those without are keyed by name. In the first call both
// clients are "Tab" without a device, so only the first (over the internet) is told. In the second
// call d1 and d2 are told separately, giving three bodies and three recorded keys.
TEST_F(NoticesTest, keysAreTheDeviceElseTheName) {
    auto none = state({});
    json remote = clientDoc(1, "Tab");
    remote["from"] = "internet";
    notices.stateChanged(none, state({remote, clientDoc(2, "Tab")}));  // same name, no device: one key
    notices.stateChanged(none, state({clientDoc(3, "Tab", "d1"), clientDoc(4, "Tab", "d2")}));
    EXPECT_EQ(bodies(), (std::vector<std::string>{"Tab, over the internet", "Tab, on this Wi-Fi", "Tab, on this Wi-Fi"}));
    EXPECT_EQ(notices.notified().size(), 3u);
}

// A known connection id with changed fields is not new. There is no notice without an earlier
// state, nor with notify off.
TEST_F(NoticesTest, onlyNewConnectionIdsCountAndOnlyWithNotifyOnAndAnEarlierState) {
    auto before = state({clientDoc(1, "Tab")});
    json changed = clientDoc(1, "Renamed");
    changed["idle"] = true;
    notices.stateChanged(before, state({changed}));
    notices.stateChanged(std::nullopt, state({clientDoc(5, "X")}));
    notices.stateChanged(state({}, false), state({clientDoc(6, "Y")}, false));
    EXPECT_TRUE(center.posted.empty());
    EXPECT_TRUE(notices.notified().empty());
}

TEST_F(NoticesTest, anUpdateIsOfferedOncePerVersionAcrossRuns) {
    json doc = stateDoc();
    doc["update"] = {{"version", "2.0"}, {"url", "https://example.org/a"}};
    auto first = *HostState::decode(doc.dump());
    // The update notice is told even with no earlier state, and its version is stored in
    // preferences under updateNotified.
    notices.stateChanged(std::nullopt, first);
    ASSERT_EQ(center.posted.size(), 1u);
    EXPECT_EQ(center.posted[0].identifier, "update-2.0");
    EXPECT_EQ(center.posted[0].title, "Halvek 2.0 is available");
    EXPECT_EQ(center.posted[0].url, "https://example.org/a");
    EXPECT_EQ(preferences.stringValue("updateNotified"), "2.0");

    // Another run of Halvek, the same update: nothing.
    Notices again{center, preferences, clock};
    again.stateChanged(std::nullopt, first);
    doc["update"]["url"] = "https://example.org/b";  // only the address changed
    again.stateChanged(first, *HostState::decode(doc.dump()));
    EXPECT_EQ(center.posted.size(), 1u);
    EXPECT_EQ(center.asked, 1);

    // A new version differs from the recorded one, so it is offered again.
    doc["update"]["version"] = "2.1";
    again.stateChanged(first, *HostState::decode(doc.dump()));
    EXPECT_EQ(center.posted.size(), 2u);
}

// The PIN-paused notice ignores the notify setting and is told only on a change from not paused to
// paused.
TEST_F(NoticesTest, pinLinkingPausedIsToldWhenItPausesWhateverTheNotifySetting) {
    json doc = stateDoc();
    doc["settings"]["notify"] = false;
    auto running = *HostState::decode(doc.dump());
    doc["pinPaused"] = true;
    auto paused = *HostState::decode(doc.dump());
    notices.stateChanged(running, paused);
    ASSERT_EQ(center.posted.size(), 1u);
    EXPECT_EQ(center.posted[0].title, "Linking with the PIN is paused");
    EXPECT_NE(center.posted[0].body.find("link code or the QR code still works"), std::string::npos);
    // Still paused: not again; paused anew after a renewal: again.
    notices.stateChanged(paused, paused);
    notices.stateChanged(paused, running);
    EXPECT_EQ(center.posted.size(), 1u);
    notices.stateChanged(running, paused);
    EXPECT_EQ(center.posted.size(), 2u);
}

// With permission refused nothing is posted, but the version is still recorded, as the next lines
// check.
TEST_F(NoticesTest, aRefusedUpdateIsStillRecorded) {
    center.granted = false;
    json doc = stateDoc();
    doc["update"] = {{"version", "3.0"}, {"url", "https://example.org/c"}};
    notices.stateChanged(std::nullopt, *HostState::decode(doc.dump()));
    EXPECT_EQ(center.asked, 1);
    EXPECT_TRUE(center.posted.empty());
    EXPECT_EQ(preferences.stringValue("updateNotified"), "3.0");
}

using NotificationClicks = AppFixture;

// Clicks open only the https address; the file address and the non-address text are not passed to
// the workspace.
TEST_F(NotificationClicks, openOnlyValidAddresses) {
    app->launch(true);
    ASSERT_TRUE(notifications.click);
    notifications.click("https://example.org/halvek.zip");
    notifications.click("file:///etc/passwd");
    notifications.click("not an address");
    EXPECT_EQ(workspace.urls, std::vector<std::string>{"https://example.org/halvek.zip"});
}

// After launch, each state answer goes through the app to Notices. The second answer adds client
// 9, and it is the only notice posted.
TEST_F(NotificationClicks, appDecidesNoticesOnEveryStateChange) {
    app->launch(true);
    print("Halvek is running\n");
    json doc = stateDoc();
    doc["settings"]["notify"] = true;
    doc["clients"] = json::array();
    answerState(doc);
    doc["clients"] = json::array({clientDoc(9, "Phone", "p")});
    app->host().refresh();
    answerState(doc);
    ASSERT_EQ(notifications.posted.size(), 1u);
    EXPECT_EQ(notifications.posted[0].body, "Phone, on this Wi-Fi");
}
