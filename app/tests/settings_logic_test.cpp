// SPDX-License-Identifier: GPL-3.0-or-later
// View logic of the settings window: texts, visibility and decisions, without widgets.
#include "settings/connect_logic.h"
#include "settings/dates.h"
#include "settings/device_logic.h"
#include "pairing/pairing_model.h"
#include "settings/general_logic.h"
#include "settings/overview_logic.h"
#include "settings/pane_look.h"
#include "settings/setup_logic.h"
#include "settings/shell_logic.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <cmath>
#include <ostream>

namespace halvek {

// gtest finds `PrintTo` through the namespace of `Fact`. That is why it sits in `halvek` and not
// in the anonymous namespace, so failing comparisons of facts print readably.
void PrintTo(const Fact& fact, std::ostream* out) { *out << fact.symbol << ": " << fact.text; }

namespace {

// Times in these tests are shown in UTC, whatever the machine's zone.
void useUtc() { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC")); }

// The display name and own name are equal, and the permission pair is `{ax, screen}`. The other
// test helpers build on this default state.
HostState stateWith(bool ax = true, bool screen = true) {
    HostState state;
    state.name = "Studio";
    state.ownName = "Studio";
    state.permissions = {ax, screen};
    return state;
}

// A "lan" client shows as the "This Wi-Fi" fact in `clientFacts`.
HostClient client(int64_t id, std::string name = "Pad") {
    HostClient c;
    c.id = id;
    c.name = std::move(name);
    c.from = "lan";
    return c;
}

// Unknown or empty pane names are skipped. With tablets followed by access, the result is tablets.
// Any argument starting with `--setup` turns setup on, including `--setupx`, and `--setup-fresh`
// also marks it fresh. Failures print the last argument.
TEST(SettingsNavStart, readsPaneAndSetupFromArguments) {
    struct Case {
        std::vector<std::string> arguments;
        Pane pane;
        std::optional<bool> setup;
        bool fresh;
    } cases[] = {
        {{"Halvek"}, Pane::overview, std::nullopt, false},
        {{"Halvek", "--pane=connect"}, Pane::connect, std::nullopt, false},
        {{"Halvek", "--pane=nowhere", "--pane=general"}, Pane::general, std::nullopt, false},
        {{"Halvek", "--pane=tablets", "--pane=access"}, Pane::tablets, std::nullopt, false},
        {{"Halvek", "--pane="}, Pane::overview, std::nullopt, false},
        {{"Halvek", "--setup"}, Pane::overview, true, false},
        {{"Halvek", "--setup-fresh"}, Pane::overview, true, true},
        {{"Halvek", "--setupx"}, Pane::overview, true, false},
    };
    for (const auto& c : cases) {
        NavStart start = navStartFromArguments(c.arguments);
        EXPECT_EQ(start.pane, c.pane) << c.arguments.back();
        EXPECT_EQ(start.setup, c.setup) << c.arguments.back();
        EXPECT_EQ(start.fresh, c.fresh) << c.arguments.back();
    }
}

// A problem outranks everything else and shows orange. When nothing is wrong but the host is not
// running, it shows gray "Starting…". When running, connected clients give a green count with a
// singular form for one, and no clients or no state gives secondary "Running".
TEST(SettingsStatusLine, followsProblemRunningAndClientCount) {
    HostState five = stateWith();
    for (int i = 0; i < 5; ++i) five.clients.push_back(client(i));
    HostState one = stateWith();
    one.clients.push_back(client(1));
    struct Case {
        std::string problem;
        bool running;
        std::optional<HostState> state;
        std::string text;
        StatusDot dot;
    } cases[] = {
        {"", true, stateWith(), "Running", StatusDot::secondary},
        {"", true, std::nullopt, "Running", StatusDot::secondary},
        {"", true, one, "1 device connected", StatusDot::green},
        {"", true, five, "5 devices connected", StatusDot::green},
        {"Port in use", true, five, "Needs attention", StatusDot::orange},
        {"Port in use", false, std::nullopt, "Needs attention", StatusDot::orange},
        {"", false, five, "Starting…", StatusDot::gray},
    };
    for (const auto& c : cases) {
        StatusLine line = statusLine(c.problem, c.running, c.state);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.dot, c.dot) << c.text;
    }
}

// Without a decision, the first state with known permissions decides: setup is needed if either
// permission is missing. No state, or permissions marked unknown, leave it undecided. A decision
// already made is returned unchanged.
TEST(SettingsSetupDecision, firstStateDecidesOnce) {
    EXPECT_EQ(decidedSetup(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(decidedSetup(std::nullopt, stateWith(true, true)), false);
    EXPECT_EQ(decidedSetup(std::nullopt, stateWith(false, true)), true);
    EXPECT_EQ(decidedSetup(std::nullopt, stateWith(true, false)), true);
    // Once decided, later states never change it.
    EXPECT_EQ(decidedSetup(false, stateWith(false, false)), false);
    EXPECT_EQ(decidedSetup(true, stateWith(true, true)), true);
    // Permissions the server does not know yet decide nothing.
    HostState unknown = stateWith(false, false);
    unknown.permissions.known = false;
    EXPECT_EQ(decidedSetup(std::nullopt, unknown), std::nullopt);
}

// The promise appears when the server leaves `updates` unset or true, and is empty when it is
// false. An offered update produces text that names its version.
TEST(GeneralVersionNote, promisesUpdateChecksOnlyWhenTheServerLooks) {
    HostState state = stateWith();
    const std::string looks = "Halvek looks for a newer version twice a day and tells you when there is one.";
    EXPECT_EQ(versionNote(state), looks) << "a server that does not say";
    state.updates = true;
    EXPECT_EQ(versionNote(state), looks);
    state.updates = false;
    EXPECT_EQ(versionNote(state), "");
    state.update = HostUpdate{"2.0", "https://example.com/halvek"};
    EXPECT_NE(versionNote(state).find("2.0"), std::string::npos);
}

// Before any state arrives, every pane except General shows the placeholder. Once a state is
// present, none does.
TEST(SettingsPlaceholder, onlyGeneralShowsWithoutState) {
    for (Pane pane : allPanes) {
        EXPECT_EQ(showsPlaceholder(std::nullopt, pane), pane != Pane::general) << paneId(pane);
        EXPECT_FALSE(showsPlaceholder(stateWith(), pane));
    }
}

// The seconds left are truncated to whole seconds and clamped at zero. For example, 225 − 100 =
// 125 s gives "2:05", 225.9 − 100 still gives "2:05", and 700 − 100 = 600 s gives "10:00". Without
// a code, a running host with no error shows "Making a code…". An error, or a stopped host, shows
// a single space.
TEST(ConnectCountdown, showsMinutesSecondsOrWhatIsHappening) {
    struct Case {
        std::string code;
        double until, now;
        bool running;
        std::string error, text;
    } cases[] = {
        {"AB12-CD34", 225.0, 100.0, true, "", "Valid for 2:05"},
        {"AB12-CD34", 225.9, 100.0, true, "", "Valid for 2:05"},  // the fraction is dropped
        {"AB12-CD34", 50.0, 100.0, true, "", "Valid for 0:00"},   // expired but still shown
        {"AB12-CD34", -INFINITY, 100.0, false, "", "Valid for 0:00"},
        {"AB12-CD34", 700.0, 100.0, true, "", "Valid for 10:00"},
        {"", -INFINITY, 100.0, true, "", "Making a code…"},
        {"", -INFINITY, 100.0, true, "The server is not answering.", " "},
        {"", -INFINITY, 100.0, false, "", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countdownText(c.code, c.until, c.now, c.running, c.error), c.text) << c.until;
}

// Only a pin of exactly six characters, counted as characters rather than bytes, is split three
// and three. The connect text shows a dashed placeholder for an empty pin, and `codeText` does the
// same for an empty code.
TEST(ConnectPin, groupsSixCharactersOnly) {
    struct Case {
        std::string pin, grouped, connect;
    } cases[] = {
        {"123456", "123 456", "123 456"},
        {"1234", "1234", "1234"},
        {"1234567", "1234567", "1234567"},
        {"", "", "––– –––"},
        {"١٢٣٤٥٦", "١٢٣ ٤٥٦", "١٢٣ ٤٥٦"},  // six characters, more bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupedPin(c.pin), c.grouped) << c.pin;
        EXPECT_EQ(connectPinText(c.pin), c.connect) << c.pin;
    }
    EXPECT_EQ(codeText(""), "––––-––––");
    EXPECT_EQ(codeText("K7QX-P2MR"), "K7QX-P2MR");
}

TEST(ConnectPin, subtitleNamesTheMacOrThisMac) {
    // An empty name falls back to "this computer".
    EXPECT_EQ(pinSubtitle("Studio"), "Pick Studio in the app and enter this PIN.");
    EXPECT_EQ(pinSubtitle(""), "Pick this computer in the app and enter this PIN.");
}

// The module grid is square, `width × width`, with dark finder corners at three corners. The
// margin m satisfies m = 4·(204 − 2m)/width, meaning four modules of the remaining size. Solving
// gives m = 816/(width + 8).
TEST(ConnectQr, encodesWithQuietZoneOfFourModules) {
    QrModules qr = qrModules("OSTRANE:K7QX-P2MR/192.168.1.20:8765");
    ASSERT_GT(qr.width, 20);
    ASSERT_EQ(qr.dark.size(), size_t(qr.width * qr.width));
    // Finder patterns: dark corners, no border of their own.
    EXPECT_TRUE(qr.at(0, 0));
    EXPECT_TRUE(qr.at(qr.width - 1, 0));
    EXPECT_TRUE(qr.at(0, qr.width - 1));
    const double margin = qrMargin(204, qr.width);
    EXPECT_NEAR(margin, 4 * (204 - 2 * margin) / qr.width, 1e-9);
}

// The three accepted texts name the same instant under different offsets, so they differ only in
// their fractions. Every text lacking a fraction, the `T`, a zone or the separators is rejected,
// as are impossible days and hours.
TEST(SettingsDates, parsesInternetDatesWithFractionalSecondsOnly) {
    struct Case {
        std::string text;
        std::optional<double> millis;
    } cases[] = {
        {"2025-03-01T09:15:02.120Z", 1740820502120.0},
        {"2025-03-01T10:15:02.5+01:00", 1740820502500.0},
        {"2025-02-28T23:15:02.000-10:00", 1740820502000.0},
        {"2025-03-01T09:15:02Z", std::nullopt},          // no fraction
        {"2025-03-01 09:15:02.120Z", std::nullopt},       // no T
        {"2025-03-01T09:15:02.120", std::nullopt},        // no zone
        {"20250301T091502.120Z", std::nullopt},           // no separators
        {"2025-02-30T09:15:02.120Z", std::nullopt},       // no such day
        {"2025-03-01T24:00:00.000Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = parseInternetDate(c.text);
        ASSERT_EQ(parsed.has_value(), c.millis.has_value()) << c.text;
        if (parsed) {
            EXPECT_NEAR(*parsed, *c.millis, 0.5) << c.text;
        }
    }
}

TEST(SettingsDates, relativeTimesUseNamedDaysInTheLocale) {
    // `ago` turns seconds into milliseconds before now. For example, 86400 + 3600 s is 25 hours,
    // which reads "yesterday". Fifteen days read "2 weeks ago" and 400 days read "last year". The
    // German cases show that the locale, not just English, chooses the words.
    const double now = *parseInternetDate("2025-03-12T15:00:00.000Z");
    auto ago = [&](double seconds) { return now - seconds * 1000; };
    struct Case {
        double then;
        std::string locale, text;
    } cases[] = {
        {ago(0), "en_US", "now"},
        {ago(45), "en_US", "45 seconds ago"},
        {ago(60 * 5), "en_US", "5 minutes ago"},
        {ago(3600 * 3), "en_US", "3 hours ago"},
        {ago(86400 + 3600), "en_US", "yesterday"},
        {ago(86400 * 3), "en_US", "3 days ago"},
        {ago(86400 * 15), "en_US", "2 weeks ago"},
        {ago(86400 * 400), "en_US", "last year"},
        {ago(86400 + 3600), "de_DE", "gestern"},
        {ago(3600 * 3), "de_DE", "vor 3 Stunden"},
    };
    for (const auto& c : cases) EXPECT_EQ(relativeTime(c.then, now, c.locale), c.text) << c.locale;
}

// A kind of "phone" or "tablet" decides, whatever the name says. An empty kind means tablet. Only
// a missing kind looks at the name, where "phone" matches in any case and inside other words.
TEST(DeviceSymbol, phoneByKindOrByName) {
    struct Case {
        std::optional<std::string> kind;
        std::string name, symbol;
    } cases[] = {
        {std::nullopt, "Anna's Phone", "iphone"},
        {std::nullopt, "PHONE 12", "iphone"},
        {std::nullopt, "Smartphone", "iphone"},
        {std::nullopt, "Kitchen iPad", "ipad.landscape"},
        {"phone", "Kitchen iPad", "iphone"},
        {"tablet", "Anna's Phone", "ipad.landscape"},
        {"", "Anna's Phone", "ipad.landscape"},
    };
    for (const auto& c : cases) EXPECT_EQ(deviceSymbol(c.kind, c.name, "en_US"), c.symbol) << c.name;
}

// Only the four exact lowercase sides are recognized, so "LEFT", an empty side and a missing side
// all read as right.
TEST(DeviceTexts, sideWordsTreatAnythingUnknownAsRight) {
    struct Case {
        std::optional<std::string> side;
        std::string words;
    } cases[] = {{"left", "left of this computer"},   {"above", "above this computer"}, {"below", "below this computer"},
                 {"right", "right of this computer"}, {std::nullopt, "right of this computer"}, {"", "right of this computer"},
                 {"LEFT", "right of this computer"}};
    for (const auto& c : cases) EXPECT_EQ(sideWords(c.side), c.words) << c.side.value_or("none");
}

TEST(DeviceTexts, clientFactsShowOnlyWhatIsKnown) {
    // UTC is set as the default zone so the "Since" chip reads the same time on every machine.
    useUtc();
    HostClient local = client(1);
    // A LAN client with nothing else known yields only the Wi-Fi fact.
    EXPECT_EQ(clientFacts(local, "en_US"), (std::vector<Fact>{{"wifi", "This Wi-Fi"}}));

    HostClient full = client(2);
    full.from = "internet";
    full.relay = true;
    full.w = 2732;
    full.h = 2048;
    full.rtt = 38;
    full.since = "2025-03-12T14:05:00.250Z";
    // Facts come in a fixed order: origin, size, round trip, then since. The time uses the
    // locale's narrow no-break space before "PM".
    EXPECT_EQ(clientFacts(full, "en_US"), (std::vector<Fact>{{"globe", "Internet, through a relay"},
                                                             {"rectangle.dashed", "2732 × 2048"},
                                                             {"timer", "38 ms"},
                                                             {"clock", "Since 2:05\u202FPM"}}));

    HostClient direct = client(3);
    direct.from = "internet";
    // A since time without a fraction fails to parse, so its chip is left out.
    direct.since = "2025-03-12T14:05:00Z";  // without fraction: no chip
    EXPECT_EQ(clientFacts(direct, "en_US"), (std::vector<Fact>{{"globe", "Internet"}}));
}

// Extending the screen outranks showing it, and the extra-screen text takes its side from
// `sideWords`. Idleness changes only the activity text.
TEST(DeviceTexts, clientRoleAndActivity) {
    HostClient c = client(1);
    EXPECT_EQ(clientRole(c), "Trackpad and keyboard");
    c.screen = true;
    EXPECT_EQ(clientRole(c), "Shows and controls this computer's screen");
    c.extend = true;
    EXPECT_EQ(clientRole(c), "Extra screen, right of this computer");
    c.side = "above";
    EXPECT_EQ(clientRole(c), "Extra screen, above this computer");
    EXPECT_EQ(clientActivity(c), "In use");
    c.idle = true;
    EXPECT_EQ(clientActivity(c), "In the background");
}

// Dates that parse are joined with a middle dot. Being connected replaces "last seen". A paired
// date without a fraction is dropped, and text that does not parse at all leaves an empty line.
TEST(DeviceTexts, detailLineJoinsWhatParses) {
    useUtc();
    const double now = *parseInternetDate("2025-03-12T15:00:00.000Z");
    struct Case {
        std::optional<std::string> paired, seen;
        bool connected;
        std::string detail;
    } cases[] = {
        {"2025-01-05T10:00:00.000Z", "2025-03-11T12:00:00.000Z", false, "Linked Jan 5, 2025 · last seen yesterday"},
        {"2025-01-05T10:00:00.000Z", "2025-03-11T12:00:00.000Z", true, "Linked Jan 5, 2025 · connected now"},
        {std::nullopt, std::nullopt, true, "connected now"},
        {std::nullopt, std::nullopt, false, ""},
        {"2025-01-05T10:00:00Z", "2025-03-12T12:00:00.000Z", false, "last seen 3 hours ago"},
        {"yesterday", "soon", false, ""},
    };
    for (const auto& c : cases) {
        HostDevice device;
        device.id = "d1";
        device.name = "Pad";
        device.paired = c.paired;
        device.seen = c.seen;
        device.connected = c.connected;
        EXPECT_EQ(deviceDetail(device, now, "en_US"), c.detail);
    }
}

// A problem gives the warning symbol, "Needs Attention", and the problem itself as the subtitle. A
// host that is not running gives the hourglass and "Starting…". The subtitle follows remote
// access: when it is on, it depends on whether `online` is nonzero. Without a state, the subtitle
// names only the Wi-Fi.
TEST(OverviewHeader, titleAndReachability) {
    HostState off = stateWith();
    off.remote.on = false;
    HostState online = stateWith();
    online.remote.on = true;
    online.remote.online = 1;
    HostState silent = stateWith();
    silent.remote.on = true;
    silent.remote.online = 0;
    struct Case {
        std::string problem;
        bool running;
        std::optional<HostState> state;
        std::string symbol, title, subtitle;
    } cases[] = {
        {"", true, off, "", "Halvek Is Running", "Reachable on this Wi-Fi only"},
        {"", true, online, "", "Halvek Is Running", "Reachable on this Wi-Fi and over the internet"},
        {"", true, silent, "", "Halvek Is Running",
         "Reachable on this Wi-Fi. The service that connects devices over the internet is not answering right now."},
        {"", true, std::nullopt, "", "Halvek Is Running", "Reachable on this Wi-Fi"},
        {"", false, off, "hourglass", "Starting…", "Reachable on this Wi-Fi only"},
        {"Port 8765 is in use.", true, online, "exclamationmark.triangle.fill", "Needs Attention", "Port 8765 is in use."},
    };
    for (const auto& c : cases) {
        OverviewHeader header = overviewHeader(c.problem, c.running, c.state);
        EXPECT_EQ(header.symbol, c.symbol);
        EXPECT_EQ(header.warning, !c.problem.empty());
        EXPECT_EQ(header.title, c.title);
        EXPECT_EQ(header.subtitle, c.subtitle);
    }
}

// Whitespace is trimmed only at the ends. A result equal to the current name sends nothing, and
// all-blank input sends an empty name. Without a state, nothing is sent at all.
TEST(GeneralName, trimsAndSendsOnlyChanges) {
    HostState named = stateWith();
    named.settings.name = "Studio";
    struct Case {
        std::string typed;
        std::optional<HostState> state;
        std::optional<std::string> sent;
    } cases[] = {
        {"  Atelier\t", named, "Atelier"},
        {"Studio", named, std::nullopt},
        {" Studio ", named, std::nullopt},
        {"   ", named, ""},
        {"", named, ""},
        {"Atelier", std::nullopt, std::nullopt},
        {"a  b", named, "a  b"},
    };
    for (const auto& c : cases) EXPECT_EQ(nameToSave(c.typed, c.state), c.sent) << "[" << c.typed << "]";
}

// The first address outside the range the test name speaks of is chosen. When every address is
// inside it, the first one is used, and an empty list gives no link.
TEST(GeneralAndroidLink, prefersAddressesOutsideTheRelayRange) {
    EXPECT_EQ(androidLink({}), std::nullopt);
    EXPECT_EQ(androidLink({"100.64.0.2:8765", "192.168.1.20:8765"}), "http://192.168.1.20:8765/Ostrane.apk");
    EXPECT_EQ(androidLink({"100.64.0.2:8765", "100.70.1.1:8765"}), "http://100.64.0.2:8765/Ostrane.apk");
}

// `tick` returns true once for each new combination of permissions the app sees but the state
// lacks. `restartedFor` names that combination. No state postpones the restart, and catching up
// clears the name.
TEST(SetupLogic, restartsOncePerMissingCombination) {
    SetupLogic setup(false, true, true);
    HostState none = stateWith(false, false);
    HostState axOnly = stateWith(true, false);
    HostState both = stateWith(true, true);

    EXPECT_FALSE(setup.tick(true, false, std::nullopt)) << "no state: the restart waits";
    EXPECT_EQ(setup.restartedFor(), "");
    EXPECT_TRUE(setup.tick(true, false, none));
    EXPECT_EQ(setup.restartedFor(), "ax");
    EXPECT_FALSE(setup.tick(true, false, none)) << "same combination: no second restart";
    EXPECT_FALSE(setup.tick(true, false, none));
    EXPECT_TRUE(setup.tick(true, true, none)) << "a new combination restarts once more";
    EXPECT_EQ(setup.restartedFor(), "axscreen");
    EXPECT_TRUE(setup.tick(true, true, axOnly));
    EXPECT_EQ(setup.restartedFor(), "screen");
    EXPECT_FALSE(setup.tick(true, true, both));
    EXPECT_EQ(setup.restartedFor(), "") << "caught up: cleared";
}

// A fresh setup reports both permissions as missing, has no mismatch key, and never asks for a
// restart.
TEST(SetupLogic, freshSetupNeverSeesPermissionsNorRestarts) {
    SetupLogic setup(true, true, true);
    HostState both = stateWith(true, true);
    EXPECT_FALSE(setup.ax(both));
    EXPECT_FALSE(setup.screen(both));
    EXPECT_EQ(setup.mismatchKey(both), "");
    EXPECT_FALSE(setup.tick(true, true, stateWith(false, false)));
}

// Waiting begins strictly after twelve seconds: asked at 100, it is still false at 112 and becomes
// true at 112.5. It ends when the server reports screen capture, or when a tick shows the app
// seeing it. A fresh setup waits whatever the server reports.
TEST(SetupLogic, waitingForReopenTwelveSecondsAfterAsking) {
    HostState none = stateWith(false, false);
    SetupLogic setup(false, false, false);
    EXPECT_FALSE(setup.waitingForReopen(none, 100)) << "never asked";
    setup.askedForScreen(100);
    EXPECT_FALSE(setup.waitingForReopen(none, 112));
    EXPECT_TRUE(setup.waitingForReopen(none, 112.5));
    EXPECT_FALSE(setup.waitingForReopen(stateWith(false, true), 200)) << "the server sees it";
    setup.tick(false, true, none);
    EXPECT_FALSE(setup.waitingForReopen(none, 200)) << "the app sees it itself";

    SetupLogic fresh(true, false, false);
    fresh.askedForScreen(0);
    EXPECT_TRUE(fresh.waitingForReopen(stateWith(true, true), 13)) << "fresh ignores what the server says";
}

}  // namespace
}  // namespace halvek
