// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_fixture.h"

namespace hbtest {
namespace {

// The simulated display source hands out increasing identifiers, so the newest one is nextID minus
// one.
DisplayID lastMade(DisplayRig& r) { return r.desktop->simVirtualDisplays->nextID - 1; }

// Refused sizes answer false inside make itself, with no display left alive. Accepted sizes answer
// only after between 1.69 and 1.71 seconds of loop time. Retina doubles each side, so 1194x834
// becomes 2388x1668. 3900x2000 is refused only as retina, where it would need 7800x4000 pixels,
// past the 7680x4800 maximum the descriptor carries.
TEST(VirtualScreen, SizeLimitsAnswerAtOnceOrAfterTheSettlingSteps) {
    struct Case {
        int w, h;
        bool retina;
        bool ok;
        double pixelWidth, pixelHeight;
    };
    for (Case c : {Case{638, 800, true, false, 0, 0}, Case{1194, 398, false, false, 0, 0},
                   Case{3900, 2000, true, false, 0, 0}, Case{3900, 2000, false, true, 3900, 2000},
                   Case{1194, 834, true, true, 2388, 1668}, Case{640, 400, false, true, 640, 400}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.retina ? " retina" : ""));
        DisplayRig r;
        // make returns a reference to the answers the request receives, which can still be read
        // after later advances. An empty vector means no answer yet.
        auto& done = r.make(c.w, c.h, c.retina);
        if (!c.ok) {
            EXPECT_EQ(done, std::vector<bool>{false}); // at once
            // A refusal leaves no display object behind.
            EXPECT_EQ(r.desktop->simVirtualDisplays->alive, 0);
            continue;
        }
        // At 1.69 s the settling is not yet over, so the request must still be unanswered. The
        // extra 0.02 s crosses the mark.
        r.loop.advance(1.69);
        EXPECT_TRUE(done.empty());
        r.loop.advance(0.02);
        ASSERT_EQ(done, std::vector<bool>{true});
        DisplayID id = r.virtualScreen.id();
        EXPECT_EQ(id, lastMade(r));
        EXPECT_EQ(r.virtualScreen.pixelWidth(), c.pixelWidth);
        EXPECT_EQ(r.virtualScreen.pixelHeight(), c.pixelHeight);
        // The display really runs in that mode: the high-density one was selected.
        EXPECT_EQ(r.sim.pixelSize(id), (Size{c.pixelWidth, c.pixelHeight}));
        EXPECT_EQ(r.sim.bounds(id).width, c.w);
        // The key joins width x height, the retina flag and further fields that stay the same in
        // this fixture, separated by slashes. A later request with an equal key is answered
        // without changes.
        EXPECT_EQ(r.virtualScreen.key(), std::to_string(c.w) + "x" + std::to_string(c.h) + "/" +
                                             (c.retina ? "true" : "false") + "/1/false/false/right/2");
        // Mirrored onto the home display, which is now part of its mirror set.
        EXPECT_EQ(r.sim.mirrorOf(1), id);
        EXPECT_EQ(r.virtualScreen.mirrored(), 1u);
        EXPECT_EQ(r.list.targetDisplay(), id);
        // The loop now stands at 1.71 s, so the mode was in place at 1.70 s after make.
        EXPECT_NEAR(r.fit.modeChangedAt, r.loop.now() - 0.01, 1e-9); // when it was in place
    }
}

// Without the backingScale feature, a retina request still succeeds, but at one pixel per point:
// 1194x834 instead of 2388x1668.
TEST(VirtualScreen, WithoutABackingScaleAHighDensityScreenIsMadeInPoints) {
    DisplayRig r;
    r.desktop->simVirtualDisplays->missing.insert(VirtualDisplays::Feature::backingScale);
    auto& done = r.make(1194, 834, true);
    // 1.71 s covers the full settling time seen in the size-limit test.
    r.loop.advance(1.71);
    ASSERT_EQ(done, std::vector<bool>{true});
    // One pixel a point: what shows on it keeps the size it has on the other screens.
    EXPECT_EQ(r.virtualScreen.pixelWidth(), 1194);
    EXPECT_EQ(r.virtualScreen.pixelHeight(), 834);
    EXPECT_EQ(r.sim.pixelSize(r.virtualScreen.id()), (Size{1194, 834}));
}

// Without the settlesLater feature, the first screen answers within 0.11 s. A second request for
// the turned size 834x1194 answers between 0.09 and 0.11 s after it is made.
TEST(VirtualScreen, WhereSettingsAreInPlaceAtOnceATurnedScreenAnswersWithinATenthOfASecond) {
    DisplayRig r;
    r.desktop->simVirtualDisplays->missing.insert(VirtualDisplays::Feature::settlesLater);
    auto& done = r.make(1194, 834, false);
    r.loop.advance(0.11);
    ASSERT_EQ(done, std::vector<bool>{true});
    auto& turned = r.make(834, 1194, false);
    r.loop.advance(0.09);
    EXPECT_TRUE(turned.empty());
    r.loop.advance(0.02);
    ASSERT_EQ(turned, std::vector<bool>{true});
    EXPECT_EQ(r.sim.pixelSize(r.virtualScreen.id()), (Size{834, 1194}));
}

TEST(VirtualScreen, DescriptorCarriesTheVendorMarkAndTheSerialFromTheEnvironment) {
    struct Case {
        const char* serial;
        int64_t expected;
    };
    // Accepted forms are plain decimal numbers with an optional sign ("+9" gives 9). Trailing
    // letters, an empty value, an unset variable or a number too large for int64 all give serial
    // 1.
    for (Case c : {Case{"42", 42}, Case{"-7", -7}, Case{"+9", 9}, Case{"12a", 1}, Case{"", 1}, Case{nullptr, 1},
                   Case{"99999999999999999999", 1}}) {
        SCOPED_TRACE(c.serial ? c.serial : "(absent)");
        std::map<std::string, std::string> env;
        if (c.serial) env["OSTRANE_SERIAL"] = c.serial;
        DisplayRig r(env);
        // The descriptor is recorded during make itself, before any loop time passes.
        r.make(1194, 834);
        ASSERT_EQ(r.desktop->simVirtualDisplays->descriptors.size(), 1u);
        auto& d = r.desktop->simVirtualDisplays->descriptors[0];
        EXPECT_EQ(std::get<int64_t>(d.at("serialNum")), c.expected);
        EXPECT_EQ(std::get<int64_t>(d.at("vendorID")), 7290);
        EXPECT_EQ(std::get<int64_t>(d.at("productID")), 7291);
        EXPECT_EQ(std::get<int64_t>(d.at("maxPixelsWide")), 7680);
        EXPECT_EQ(std::get<int64_t>(d.at("maxPixelsHigh")), 4800);
        EXPECT_EQ(std::get<Size>(d.at("sizeInMillimeters")), (Size{260, 166}));
        EXPECT_EQ(std::get<std::string>(d.at("name")), "Halvek");
        // The queue handed to the platform is the loop's main queue.
        EXPECT_EQ(std::get<Queue*>(d.at("queue")), &r.loop.main());
    }
}

// Each case breaks one part of the simulated platform before make. After 2 s, done holds exactly
// one answer equal to ok. A failure leaves no display alive and an id of 0.
TEST(VirtualScreen, MissingPartsOfThePlatformFailTheRequest) {
    using F = VirtualDisplays::Feature;
    struct Case {
        const char* name;
        std::function<void(SimVirtualDisplays&)> breakIt;
        bool ok;
    };
    std::vector<Case> cases{
        {"no productID setter", [](auto& v) { v.missingSetters = {"productID", "name", "serialNum"}; }, true},
        {"no vendorID setter", [](auto& v) { v.missingSetters = {"vendorID"}; }, false},
        {"no queue setter", [](auto& v) { v.missingSetters = {"queue"}; }, false},
        {"no hiDPI setter", [](auto& v) { v.missingSetters = {"hiDPI"}; }, false},
        {"no descriptor class", [](auto& v) { v.missing = {F::descriptorClass}; }, false},
        {"displays without identifier", [](auto& v) { v.missing = {F::displayID}; }, false},
        {"no mode class", [](auto& v) { v.missing = {F::modeClass}; }, false},
        {"settings refused", [](auto& v) { v.refuseSettings = true; }, false},
        {"identifier 0", [](auto& v) { v.noIdentifier = true; }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayRig r;
        c.breakIt(*r.desktop->simVirtualDisplays);
        auto& done = r.make(1194, 834);
        r.loop.advance(2);
        EXPECT_EQ(done, std::vector<bool>{c.ok});
        EXPECT_EQ(r.desktop->simVirtualDisplays->alive, c.ok ? 1 : 0);
        EXPECT_EQ(r.virtualScreen.id() != 0, c.ok);
    }
}

// A repeat request with an unchanged key answers true inside make. It completes no configurator
// transaction, leaves modeChangedAt as it was, and records no second settings object.
TEST(VirtualScreen, SameKeyIsAnsweredAtOnceAndChangesNothing) {
    DisplayRig r;
    r.make(1194, 834);
    r.loop.advance(2);
    int transactions = r.desktop->simConfigurator->completed;
    double changedAt = r.fit.modeChangedAt;
    r.loop.advance(5);
    auto& again = r.make(1194, 834);
    EXPECT_EQ(again, std::vector<bool>{true});
    r.loop.advance(3);
    EXPECT_EQ(r.desktop->simConfigurator->completed, transactions);
    EXPECT_EQ(r.fit.modeChangedAt, changedAt);
    EXPECT_EQ(r.desktop->simVirtualDisplays->settings.size(), 1u);
}

TEST(VirtualScreen, OvertakenRequestNeverAnswers) {
    DisplayRig r;
    auto& first = r.make(1194, 834);
    r.loop.advance(0.5);
    // A newer request made while the first is still settling takes its place. The first never
    // receives an answer, and the single display object is rebuilt at 1366 wide instead of a
    // second one being made.
    auto& second = r.make(1366, 1024);
    r.loop.advance(5);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(r.sim.bounds(r.virtualScreen.id()).width, 1366);
    // One display object, rebuilt in place.
    EXPECT_EQ(r.desktop->simVirtualDisplays->descriptors.size(), 1u);

    // A remove between the two steps stops the request too.
    DisplayRig s;
    auto& removed = s.make(1194, 834);
    s.loop.advance(1.2);
    // The remove comes at 1.2 s, before the settling ends at about 1.7 s, so the pending answer is
    // dropped as well.
    s.virtualScreen.remove();
    s.loop.advance(5);
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(s.virtualScreen.exists());
}

TEST(VirtualScreen, SecondDisplayInOneProcessLeavesWith75AfterReleasingButtons) {
    DisplayRig r;
    r.make(1194, 834);
    r.loop.advance(2);
    r.virtualScreen.remove();
    // Once a display has been made and removed, the screen is used up. The next valid request logs
    // "release" then "exit 75" instead of making a display, and never answers.
    EXPECT_TRUE(r.virtualScreen.usedUp());
    EXPECT_EQ(r.desktop->simVirtualDisplays->alive, 0);
    EXPECT_EQ(r.sim.mirrorOf(1), 0u);
    auto& done = r.make(1366, 1024);
    EXPECT_EQ(r.ends.log, (std::vector<std::string>{"release", "exit 75"}));
    EXPECT_TRUE(done.empty());

    // A sizes out of range is still refused before that.
    DisplayRig s;
    s.make(1194, 834);
    s.loop.advance(2);
    s.virtualScreen.remove();
    // The size check comes before the used-up check, so 100x100 is refused with false and nothing
    // is logged.
    EXPECT_EQ(s.make(100, 100), std::vector<bool>{false});
    EXPECT_TRUE(s.ends.log.empty());
}

TEST(VirtualScreen, ChangeOfHomeDisplayWhileMirroringLeavesWith75) {
    DisplayRig r;
    r.addDisplay(2, {1512, 0, 1920, 1080});
    r.make(1194, 834);
    r.loop.advance(2);
    ASSERT_EQ(r.virtualScreen.mirrored(), 1u);
    // The size is unchanged, so only the switch of home display to 2 leads to the exit. The same
    // key alone would otherwise be answered at once.
    r.shared.viewDisplay = 2;
    auto& done = r.make(1194, 834);
    EXPECT_EQ(r.ends.log, (std::vector<std::string>{"release", "exit 75"}));
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(r.virtualScreen.exists()); // removed first
    EXPECT_EQ(r.sim.mirrorOf(1), 0u);
}

// With extend set, the display is placed beside home display 1 (0,0,1512,982) on the chosen side:
// x -1194 on the left, y -834 above, y 982 below, and x 1512 on the right. An unknown side string
// falls back to right. The home display keeps its bounds and nothing is mirrored.
TEST(VirtualScreen, ExtendingPlacesTheDisplayOnEverySide) {
    struct Case {
        std::string side;
        Point origin;
    };
    for (Case c : {Case{"left", {-1194, 0}}, Case{"above", {0, -834}}, Case{"below", {0, 982}},
                   Case{"right", {1512, 0}}, Case{"elsewhere", {1512, 0}}}) {
        SCOPED_TRACE(c.side);
        DisplayRig r;
        r.virtualScreen.extend = true;
        r.virtualScreen.side = c.side;
        auto& done = r.make(1194, 834);
        r.loop.advance(2);
        ASSERT_EQ(done, std::vector<bool>{true});
        DisplayID id = r.virtualScreen.id();
        Rect b = r.sim.bounds(id);
        EXPECT_EQ((Point{b.x, b.y}), c.origin);
        EXPECT_EQ(r.sim.bounds(1), (Rect{0, 0, 1512, 982}));
        EXPECT_EQ(r.virtualScreen.mirrored(), 0u);
        EXPECT_EQ(r.sim.mirrorOf(1), 0u);
        auto active = r.sim.activeDisplays();
        EXPECT_NE(std::find(active.begin(), active.end(), id), active.end());
    }
}

// Failing to begin the configurator transaction between 0.9 and 1.1 s answers false, and the
// display made so far is not left alive.
TEST(VirtualScreen, FailedPlacementRemovesTheHalfMadeDisplay) {
    DisplayRig r;
    auto& done = r.make(1194, 834);
    r.loop.advance(0.9);
    r.desktop->simConfigurator->failBegin = true;
    r.loop.advance(0.2);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(r.desktop->simVirtualDisplays->alive, 0);

    // A mirror the system refuses fails the final test.
    DisplayRig s;
    // refuseMirror {1} makes the configurator decline the mirror onto display 1. The request fails
    // and the screen no longer exists.
    s.desktop->simConfigurator->refuseMirror = {1};
    auto& refused = s.make(1194, 834);
    s.loop.advance(2);
    EXPECT_EQ(refused, std::vector<bool>{false});
    EXPECT_FALSE(s.virtualScreen.exists());
}

// With oneScreen set, every display is mirrored onto the virtual one, including 3, which was
// itself mirroring 2, and the virtual display becomes main. Removal restores each earlier mirror,
// the bounds and the main display.
TEST(VirtualScreen, OneScreenMirrorsEveryDisplayAndRemovalPutsTheArrangementBack) {
    DisplayRig r;
    r.addDisplay(2, {1512, 0, 1920, 1080});
    // Display 3 shares 2's bounds and starts inactive as 2's mirror, so removal must give back
    // that mirror rather than leave it unmirrored.
    auto& three = r.addDisplay(3, {1512, 0, 1920, 1080}); // mirrors 2
    three.mirrors = 2;
    three.active = false;
    r.virtualScreen.oneScreen = true;
    auto& done = r.make(1194, 834);
    r.loop.advance(2);
    ASSERT_EQ(done, std::vector<bool>{true});
    DisplayID id = r.virtualScreen.id();
    for (DisplayID d : {1u, 2u, 3u}) EXPECT_EQ(r.sim.mirrorOf(d), id) << d;
    EXPECT_EQ(r.sim.mainDisplay(), id);

    // The list hides the virtual display; the mirror of the main virtual one is main.
    r.list.emitDisplays();
    // The last "displays" message is the list just emitted. It has three entries, and display 1 is
    // reported main although the virtual display is the system's main one.
    auto list = r.out.messages("displays").back()["list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["id"], 1);
    EXPECT_EQ(list[0]["main"], true);

    r.virtualScreen.remove();
    EXPECT_EQ(r.sim.mirrorOf(1), 0u);
    EXPECT_EQ(r.sim.mirrorOf(2), 0u);
    EXPECT_EQ(r.sim.mirrorOf(3), 2u);
    EXPECT_EQ(r.sim.bounds(1), (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(r.sim.bounds(2), (Rect{1512, 0, 1920, 1080}));
    EXPECT_EQ(r.sim.mainDisplay(), 1u);
    EXPECT_EQ(r.desktop->simVirtualDisplays->alive, 0);
}

// In the default mode, a display already mirroring home display 1 is unmirrored while the virtual
// screen lives, and it mirrors 1 again after removal.
TEST(VirtualScreen, MirroringOnlyTheHomeDisplayUnmirrorsTheOthers) {
    DisplayRig r;
    auto& two = r.addDisplay(2, {0, 0, 1920, 1080});
    two.mirrors = 1;
    two.active = false;
    auto& done = r.make(1194, 834);
    r.loop.advance(2);
    ASSERT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(r.sim.mirrorOf(1), r.virtualScreen.id());
    EXPECT_EQ(r.sim.mirrorOf(2), 0u);
    r.virtualScreen.remove();
    EXPECT_EQ(r.sim.mirrorOf(2), 1u);
    EXPECT_EQ(r.sim.mirrorOf(1), 0u);
}

// Ten seconds after setup, the mirror of display 1 is undone four times. Each of the first three
// undos is repaired within 1.5 s with one stream restart, but the fourth stays unrepaired because
// three repairs already fall within a minute. Sixty seconds later, a configuration notice leads to
// a fourth repair.
TEST(VirtualScreen, RepairsAnUndoneMirrorAtMostThreeTimesAMinute) {
    DisplayRig r;
    r.make(1194, 834);
    r.loop.advance(2);
    DisplayID id = r.virtualScreen.id();
    ASSERT_NE(id, 0u);
    r.loop.advance(10);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        r.desktop->simConfigurator->undoMirror(1);
        r.loop.advance(1.5); // the display list's settled job repairs
        EXPECT_EQ(r.sim.mirrorOf(1), i <= 3 ? id : 0u);
        // Restart counts run 1, 2, 3, 3, matching the repairs.
        EXPECT_EQ(r.stream.restarts, std::min(i, 3));
    }
    // A minute after the repairs, the next configuration change repairs again.
    r.loop.advance(60);
    r.sim.notify(1, 0);
    r.loop.advance(1.5);
    EXPECT_EQ(r.sim.mirrorOf(1), id);
    EXPECT_EQ(r.stream.restarts, 4);
    // The repaired mode is in place 1.0 s after the notice, which is 0.5 s before the end of the
    // wait.
    EXPECT_DOUBLE_EQ(r.fit.modeChangedAt, r.loop.now() - 0.5);
}

TEST(VirtualScreen, NothingToRepairWhenExtendingOrIntact) {
    DisplayRig r;
    r.virtualScreen.extend = true;
    r.make(1194, 834);
    r.loop.advance(2);
    int transactions = r.desktop->simConfigurator->completed;
    // Neither call, the first with extend set and the second with it cleared afterwards, completes
    // a transaction or restarts the stream.
    r.virtualScreen.repairIfNeeded();
    r.virtualScreen.extend = false;
    r.virtualScreen.repairIfNeeded();
    EXPECT_EQ(r.desktop->simConfigurator->completed, transactions);
    EXPECT_EQ(r.stream.restarts, 0);
}

// The refresh follows the home display's rate within 60..120: 59.94 gives 60, 144 gives 120, 75
// stays 75, and 30 and 0 give 60. An unreadable home mode gives 60 whatever its rate.
TEST(VirtualScreen, RefreshRateFollowsTheHomeDisplayWithinSixtyToOneTwenty) {
    struct Case {
        double home;
        bool readable;
        int expected;
    };
    for (Case c : {Case{59.94, true, 60}, Case{144, true, 120}, Case{75, true, 75}, Case{30, true, 60},
                   Case{0, true, 60}, Case{120, false, 60}}) {
        SCOPED_TRACE(c.home);
        DisplayRig r;
        r.sim.find(1)->refresh = c.home;
        r.sim.find(1)->modeReadable = c.readable;
        r.make(1194, 834);
        r.loop.advance(2);
        EXPECT_EQ(r.virtualScreen.refresh(), c.expected);
        auto modes = std::get<std::vector<VirtualMode>>(r.desktop->simVirtualDisplays->settings.at(0).at("modes"));
        // The settings hold a single mode at the screen's size in points, carrying the same
        // refresh.
        EXPECT_EQ(modes, (std::vector<VirtualMode>{{1194, 834, double(c.expected)}}));
    }
}

} // namespace
} // namespace hbtest
