// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/mode_choice.h"

#include "display_fixture.h"

namespace hbtest {
namespace {

// 1512 x 982 (the user's mode), 1728 x 1117 and 1352 x 878 points at twice the pixels;
// the last at 60 and 120 Hz.
std::vector<DisplayMode> laptopModes() {
    // The handles 1 to 6 identify the modes in the expectations. The mode() helper doubles points
    // into pixels at scale 2.
    return {mode(1512, 982, 2, 60, 1), mode(1728, 1117, 2, 60, 2), mode(1352, 878, 2, 60, 3),
            mode(1352, 878, 2, 120, 4), mode(1024, 640, 2, 60, 5), mode(800, 650, 1, 60, 6)};
}

Json fitted(int w, int h, int pw, int ph, int hz, bool on) {
    // The expected closest-fit answer: points, pixels, refresh rate, whether a fit is in force
    // ("on"), and exact false.
    return {{"t", "fitted"}, {"w", w}, {"h", h}, {"pw", pw}, {"ph", ph}, {"hz", hz}, {"on", on}, {"exact", false}};
}

TEST(ModeChoice, DeviceShapeAndSizeScoreTheNearModes) {
    auto modes = laptopModes();
    double a = 1194.0 / 834.0;
    // The device's aspect is 1194 / 834, about 1.432, with a width of 1194 points and 2388 pixels.
    // Of these three modes, 1352 x 878 has the lowest score.
    EXPECT_NEAR(modeScore(modes[0], a, 1194, 2388), 0.398, 0.001);
    EXPECT_NEAR(modeScore(modes[1], a, 1194, 2388), 0.543, 0.001);
    EXPECT_NEAR(modeScore(modes[2], a, 1194, 2388), 0.287, 0.001);
    // The lowest-scoring shape appears at both 60 and 120 Hz, and the 120 Hz one (handle 4) is
    // chosen.
    auto chosen = chooseMode(modes, modes[0], a, 1194, 2388);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->handle, 4u); // 1352 x 878, the higher refresh rate of the two
}

TEST(ModeChoice, WithoutWidthHomeStaysUnlessItsShapeIsClearlyWorse) {
    // The aspects are 1.778 (handles 1 and 2), 1.6 (3 and 5) and 1.25 (4).
    std::vector<DisplayMode> modes{mode(1920, 1080, 1, 60, 1), mode(1600, 900, 1, 60, 2), mode(1680, 1050, 1, 60, 3),
                                   mode(1280, 1024, 1, 60, 4), mode(1440, 900, 1, 60, 5)};
    struct Case {
        const char* name;
        double aspect;
        int home;
        uint64_t chosen;
    };
    // Case 1: the home mode's aspect of 1.6 is 0.178 from the asked 1.778, so the larger 16:9
    // mode, 1920 x 1080, replaces it. Case 2: with 1.58 asked, home is 0.02 away, inside the 0.03
    // margin, so home stays. Case 4: 1.25 matches only 1280 x 1024.
    for (Case c : {Case{"16:10 home, 16:9 device: 0.178 worse", 16.0 / 9, 2, 1},
                   Case{"home within 0.03 of the best stays", 1.58, 2, 3},
                   Case{"best shape already home", 16.0 / 10, 2, 3},
                   Case{"square device from 16:9", 1.25, 0, 4}}) {
        SCOPED_TRACE(c.name);
        // A width and pixel count of 0 mean the device's size is unknown, so only the shape and
        // the home mode decide.
        auto chosen = chooseMode(modes, modes[c.home], c.aspect, 0, 0);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->handle, c.chosen);
    }
}

TEST(ModeChoice, HeightFilterDependsOnWhetherTheWidthIsKnown) {
    // Only a 1066 x 650 mode has the device's shape; it counts only when the width is known.
    std::vector<DisplayMode> modes{mode(1066, 650, 1, 60, 1), mode(1920, 1080, 1, 60, 2)};
    // Only the width changes between these two calls. Knowing it lets the 650-high mode count,
    // while without it the 1080-high mode is the only one kept.
    auto withWidth = chooseMode(modes, modes[1], 1066.0 / 650, 1066, 0);
    auto without = chooseMode(modes, modes[1], 1066.0 / 650, 0, 0);
    ASSERT_TRUE(withWidth && without);
    EXPECT_EQ(withWidth->handle, 1u);
    EXPECT_EQ(without->handle, 2u);
    DisplayMode unusable = mode(1920, 1080, 1, 60, 3);
    unusable.usableForDesktop = false;
    // Without a width, heights of 600 and 699 are filtered out, and a mode marked unusable for the
    // desktop is skipped, so no mode is left.
    EXPECT_FALSE(chooseMode({mode(1024, 600, 1), mode(1024, 699, 1), unusable}, modes[1], 1.5, 0, 0));
    // Even with a known width, a height of 599 is too low, which leaves no mode.
    EXPECT_FALSE(chooseMode({mode(1024, 599, 1)}, modes[1], 1.5, 1024, 0));
}

TEST(ModeChoice, WithWidthButNoPixelsTheClosestSizeOfTheBestShapeWins) {
    std::vector<DisplayMode> modes{mode(1920, 1080, 1, 60, 1), mode(1600, 900, 1, 60, 2), mode(1600, 900, 2, 60, 3),
                                   mode(1280, 720, 1, 60, 4)};
    // Every mode is 16:9. For a width of 1500, 1600 is closest (100 off, against 220 for 1280 and
    // 420 for 1920). Of the two 1600 modes, the 2x one with 3200 pixels wins.
    auto chosen = chooseMode(modes, modes[0], 16.0 / 9, 1500, 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->handle, 3u); // 1600 wide, the larger pixel width
}

TEST(DisplayFit, ClosestFitChangesTheModeAndRestoresIt) {
    DisplayRig r;
    r.home(1512, 982, laptopModes());
    // Without "d", the fit targets display 1.
    r.command({{"t", "fit"}, {"aspect", 1194.0 / 834}, {"width", 1194}, {"pixels", 2388}});
    EXPECT_EQ(r.sim.bounds(1), (Rect{0, 0, 1352, 878}));
    EXPECT_EQ(r.sim.refreshRate(1), 120);
    // The pixels, 2704 x 1756, are the 1352 x 878 points at the mode's scale of 2.
    EXPECT_EQ(r.out.messages("fitted").back(), fitted(1352, 878, 2704, 1756, 120, true));
    EXPECT_EQ(r.stream.restarts, 1);
    // The fit state remembers the display and the user's mode (handle 1) to restore later, with
    // the loop time of the change.
    EXPECT_EQ(r.fit.fittedDisplay, 1u);
    ASSERT_TRUE(r.fit.originalMode);
    EXPECT_EQ(r.fit.originalMode->handle, 1u);
    EXPECT_DOUBLE_EQ(r.fit.modeChangedAt, r.loop.now());

    // The same request again changes nothing and answers from the current mode.
    int transactions = r.desktop->simConfigurator->completed;
    r.command({{"t", "fit"}, {"aspect", 1194.0 / 834}, {"width", 1194}, {"pixels", 2388}});
    EXPECT_EQ(r.desktop->simConfigurator->completed, transactions);
    EXPECT_EQ(r.out.messages("fitted").size(), 2u);
    EXPECT_EQ(r.stream.restarts, 1);

    r.loop.advance(3);
    // An aspect of 0 asks to restore the saved mode. The answer reports "on" false, the saved mode
    // is cleared, and capture restarts again.
    r.command({{"t", "fit"}, {"aspect", 0}});
    EXPECT_EQ(r.sim.bounds(1), (Rect{0, 0, 1512, 982}));
    EXPECT_EQ(r.out.messages("fitted").back(), fitted(1512, 982, 3024, 1964, 60, false));
    EXPECT_FALSE(r.fit.originalMode);
    EXPECT_EQ(r.stream.restarts, 2);

    // Nothing left to restore: no change, no restart, still an answer.
    r.command({{"t", "fit"}, {"aspect", 0}});
    // Neither change nor restart happens. The count reaches 4 because the two fits, the restore
    // and this call each answer.
    EXPECT_EQ(r.stream.restarts, 2);
    EXPECT_EQ(r.out.messages("fitted").size(), 4u);
}

TEST(DisplayFit, FittingAnotherDisplayRestoresTheFirst) {
    DisplayRig r;
    r.home(1512, 982, laptopModes());
    // Display 2 sits to the right of the home display. Its current bounds match mode 21.
    auto& b = r.addDisplay(2, {1512, 0, 1920, 1080});
    b.modes = {mode(1920, 1080, 1, 60, 21), mode(1920, 1200, 1, 60, 22), mode(1600, 1200, 1, 60, 23)};
    r.command({{"t", "fit"}, {"d", 1}, {"aspect", 1194.0 / 834}, {"width", 1194}, {"pixels", 2388}});
    ASSERT_EQ(r.sim.bounds(1).width, 1352);
    // 4 / 3 matches only 1600 x 1200. Before changing display 2, display 1's saved mode is put
    // back.
    r.command({{"t", "fit"}, {"d", 2}, {"aspect", 4.0 / 3}});
    EXPECT_EQ(r.sim.bounds(1).width, 1512); // A back in the user's mode
    EXPECT_EQ(r.sim.bounds(2).width, 1600);
    EXPECT_EQ(r.fit.fittedDisplay, 2u);
    ASSERT_TRUE(r.fit.originalMode);
    EXPECT_EQ(r.fit.originalMode->handle, 21u);
    // At scale 1, the pixels equal the points.
    EXPECT_EQ(r.out.messages("fitted").back(), fitted(1600, 1200, 1600, 1200, 60, true));
}

TEST(DisplayFit, FailedTransactionLeavesTheModeAndAnswersWhatIsInForce) {
    DisplayRig r;
    r.home(1512, 982, laptopModes());
    // The configurator's commit fails, so no mode is saved and the stream does not restart. The
    // answer describes the mode still in force.
    r.desktop->simConfigurator->failComplete = true;
    r.command({{"t", "fit"}, {"aspect", 1194.0 / 834}, {"width", 1194}, {"pixels", 2388}});
    EXPECT_EQ(r.sim.bounds(1).width, 1512);
    EXPECT_FALSE(r.fit.originalMode);
    EXPECT_EQ(r.stream.restarts, 0);
    EXPECT_EQ(r.out.messages("fitted").back(), fitted(1512, 982, 3024, 1964, 60, true));

    // Without a readable mode there is nothing to answer from.
    r.sim.find(1)->modeReadable = false;
    // Once the display's mode cannot be read, the request sends no answer, so the count stays at
    // 1.
    r.command({{"t", "fit"}, {"aspect", 1.5}});
    EXPECT_EQ(r.out.messages("fitted").size(), 1u);
}

TEST(DisplayFit, ExactFitMakesAVirtualScreenOfEvenSize) {
    DisplayRig r;
    r.home(1512, 982, laptopModes());
    // An exact fit needs vw and vh. "extend" adds a separate screen, and "side" places it.
    r.command({{"t", "fit"}, {"aspect", 1.43}, {"vw", 1195}, {"vh", 835}, {"exact", true}, {"extend", true},
               {"side", "left"}});
    // No answer is sent until the new display has settled on the loop.
    EXPECT_TRUE(r.out.messages("fitted").empty());
    r.loop.advance(1.7);
    auto answers = r.out.messages("fitted");
    ASSERT_EQ(answers.size(), 1u);
    // The odd 1195 x 835 is reduced to the even 1194 x 834, and the pixels are its double.
    EXPECT_EQ(answers[0], (Json{{"t", "fitted"}, {"w", 1194}, {"h", 834}, {"pw", 2388}, {"ph", 1668}, {"hz", 60},
                                {"on", true}, {"exact", true}, {"extend", true}}));
    EXPECT_EQ(r.sent().back()["t"], "displays"); // the list follows the answer
    DisplayID id = r.virtualScreen.id();
    // "left" puts the virtual screen's right edge at x 0, so it starts at -1194.
    EXPECT_EQ(r.sim.bounds(id), (Rect{-1194, 0, 1194, 834}));
    EXPECT_EQ(r.stream.restarts, 1);

    // Back to the closest fit: the virtual display goes, capture restarts.
    r.command({{"t", "fit"}, {"aspect", 0}});
    // Restoring removes the virtual display, and the sim shows no live virtual display left.
    EXPECT_FALSE(r.virtualScreen.exists());
    EXPECT_EQ(r.desktop->simVirtualDisplays->alive, 0);
    EXPECT_EQ(r.stream.restarts, 2);
    EXPECT_EQ(r.out.messages("fitted").back(), fitted(1512, 982, 3024, 1964, 60, false));
}

TEST(DisplayFit, ExactFitPutsTheUsersModeBackFirst) {
    DisplayRig r;
    r.home(1512, 982, laptopModes());
    r.command({{"t", "fit"}, {"aspect", 1194.0 / 834}, {"width", 1194}, {"pixels", 2388}});
    ASSERT_EQ(r.sim.bounds(1).width, 1352);
    // "one" makes the virtual screen the only screen, so the earlier closest fit is undone first.
    // That accounts for the second restart.
    r.command({{"t", "fit"}, {"aspect", 1.43}, {"vw", 1194}, {"vh", 834}, {"exact", true}, {"one", true}});
    EXPECT_EQ(r.sim.bounds(1).width, 1512);
    EXPECT_EQ(r.stream.restarts, 2);
    EXPECT_TRUE(r.virtualScreen.oneScreen);
    r.loop.advance(1.7);
    // After settling, display 1 mirrors the virtual screen, and the answer reports extend false.
    EXPECT_EQ(r.sim.mirrorOf(1), r.virtualScreen.id());
    EXPECT_EQ(r.out.messages("fitted").back()["extend"], false);
}

TEST(DisplayFit, FailedExactFitReportsAndFallsBackToTheClosestMode) {
    DisplayRig r;
    r.home(1512, 982, laptopModes());
    // Without the descriptor class feature, no virtual display can be made.
    r.desktop->simVirtualDisplays->missing = {VirtualDisplays::Feature::descriptorClass};
    r.command({{"t", "fit"}, {"aspect", 1194.0 / 834}, {"width", 1194}, {"pixels", 2388}, {"vw", 1194}, {"vh", 834},
               {"exact", true}});
    // Exactly two messages are sent: the error first, then the closest-fit answer. The width and
    // pixels in the request make that fallback possible.
    ASSERT_EQ(r.sent().size(), 2u);
    EXPECT_EQ(r.sent()[0],
              (Json{{"t", "error"},
                    {"code", "virtual"},
                    {"msg", "This computer could not make a display in the tablet's exact resolution; using the "
                            "closest one instead."}}));
    EXPECT_EQ(r.sent()[1], fitted(1352, 878, 2704, 1756, 120, true));
}

TEST(DisplayFit, AnExtraScreenTooSmallInPointsIsMadeInTheDevicesPixels) {
    struct Case {
        const char* what;
        int vw, vh;
        double pixels;
        int w, h, pw, ph;
    };
    // Case 2: 390 x 844 points is taken as its 1170 x 2532 pixels at 1x. Case 3: 600 x 960 with
    // 1800 pixels becomes 900 x 1440 points at 2x. Case 4: with no pixel width, 600 x 960 points
    // are doubled to 1200 x 1920 at 1x.
    for (Case c : {Case{"as asked", 1194, 834, 2388, 1194, 834, 2388, 1668},
                   Case{"3x phone: its pixels at 1x", 390, 844, 1170, 1170, 2532, 1170, 2532},
                   Case{"3x small tablet: its pixels at 2x", 600, 960, 1800, 900, 1440, 1800, 2880},
                   Case{"no pixel width: points at 2x", 600, 960, 0, 1200, 1920, 1200, 1920}}) {
        SCOPED_TRACE(c.what);
        DisplayRig r;
        r.home(1512, 982, laptopModes());
        r.command({{"t", "fit"}, {"aspect", double(c.vw) / c.vh}, {"width", c.vw}, {"pixels", c.pixels},
                   {"vw", c.vw}, {"vh", c.vh}, {"exact", true}, {"extend", true}});
        // 1.7 s is enough for the new display to settle and be answered.
        r.loop.advance(1.7);
        auto answers = r.out.messages("fitted");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], (Json{{"t", "fitted"}, {"w", c.w}, {"h", c.h}, {"pw", c.pw}, {"ph", c.ph}, {"hz", 60},
                                    {"on", true}, {"exact", true}, {"extend", true}}));
        EXPECT_TRUE(r.out.messages("error").empty());
    }
}

TEST(DisplayFit, WithoutABackingScaleAPhoneGetsItsPointsOrTheSmallestScreenOfItsShapeBeforeItsPixels) {
    struct Case {
        const char* what;
        int vw, vh;
        double pixels;
        int w, h;
    };
    // With no backing scale, pixels always equal points. Case 4: 300 x 500 is scaled by 320 / 300,
    // which gives 533.3 and rounds up to 534. Case 5: 600 x 200 is scaled by 240 / 200 to 720 x
    // 240.
    for (Case c : {Case{"2x tablet: its points", 1024, 1366, 2048, 1024, 1366},
                   Case{"3x phone upright: its points", 390, 844, 1170, 390, 844},
                   Case{"3x phone sideways: its points", 844, 390, 2532, 844, 390},
                   Case{"a small device: grown to the least width", 300, 500, 600, 320, 534},
                   Case{"a flat device: grown to the least height", 600, 200, 1200, 720, 240}}) {
        SCOPED_TRACE(c.what);
        DisplayRig r;
        // The feature is removed before home() and before any command is sent.
        r.desktop->simVirtualDisplays->missing.insert(VirtualDisplays::Feature::backingScale);
        r.home(1512, 982, laptopModes());
        r.command({{"t", "fit"}, {"aspect", double(c.vw) / c.vh}, {"width", c.vw}, {"pixels", c.pixels},
                   {"vw", c.vw}, {"vh", c.vh}, {"exact", true}, {"extend", true}, {"retina", true}});
        r.loop.advance(1.7);
        auto answers = r.out.messages("fitted");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], (Json{{"t", "fitted"}, {"w", c.w}, {"h", c.h}, {"pw", c.w}, {"ph", c.h}, {"hz", 60},
                                    {"on", true}, {"exact", true}, {"extend", true}}));
    }
}

TEST(DisplayFit, AnExtraScreenThatCannotBeMadeLeavesEveryDisplayAsItWas) {
    struct Case {
        const char* what;
        int vw, vh;
        double pixels;
        bool canMake;
        std::string msg;
    };
    // The first two sizes fall outside the stated range at every density. The third case is
    // refused by the platform itself.
    for (Case c : {Case{"too small at every density", 300, 200, 300, true,
                        "This computer cannot make an extra screen for a device of 300 \xC3\x97 200 pixels: an extra "
                        "screen must be from 640 \xC3\x97 400 to 7680 \xC3\x97 4800 pixels. The displays stay as they "
                        "are."},
                   Case{"too large at every density", 4000, 5000, 4000, true,
                        "This computer cannot make an extra screen for a device of 4000 \xC3\x97 5000 pixels: an extra "
                        "screen must be from 640 \xC3\x97 400 to 7680 \xC3\x97 4800 pixels. The displays stay as they "
                        "are."},
                   Case{"the platform makes none", 1194, 834, 2388, false,
                        "This computer could not make an extra screen. The displays stay as they are."}}) {
        SCOPED_TRACE(c.what);
        DisplayRig r;
        r.home(1512, 982, laptopModes());
        if (!c.canMake) r.desktop->simVirtualDisplays->missing = {VirtualDisplays::Feature::descriptorClass};
        r.command({{"t", "fit"}, {"aspect", double(c.vw) / c.vh}, {"width", c.vw}, {"pixels", c.pixels},
                   {"vw", c.vw}, {"vh", c.vh}, {"exact", true}, {"extend", true}});
        // Whatever the failure, the only message sent is the error. Display 1 is not given a
        // closest fit, and no virtual screen or restart is left behind.
        r.loop.advance(2);
        EXPECT_EQ(r.sent(), (std::vector<Json>{{{"t", "error"}, {"code", "virtual"}, {"msg", c.msg}}}));
        EXPECT_EQ(r.sim.bounds(1), (Rect{0, 0, 1512, 982})); // no closest fit of the home display
        EXPECT_FALSE(r.virtualScreen.exists());
        EXPECT_EQ(r.stream.restarts, 0);
    }
}

TEST(Curtain, BlacksOutThePhysicalDisplaysAndCoversEveryScreen) {
    DisplayRig r;
    r.addDisplay(2, {1512, 0, 1920, 1080});
    r.virtualScreen.extend = true;
    // A non-retina virtual screen is made as a third, extended screen, and 2 s lets it settle.
    r.make(1194, 834, false);
    r.loop.advance(2);
    DisplayID virt = r.virtualScreen.id();
    auto& colors = *r.desktop->simColors;
    auto& shields = *r.desktop->simShields;

    r.command({{"t", "curtain"}, {"on", true}});
    // This formula, applied to all three channels, is what the test treats as black.
    const TransferFormula black{0, 0, 1};
    // Only the physical displays 1 and 2 get tables. The virtual screen gets none.
    EXPECT_EQ(colors.tables.size(), 2u);
    for (DisplayID d : {1u, 2u}) EXPECT_EQ(colors.tables[d], (std::array<TransferFormula, 3>{black, black, black}));
    EXPECT_FALSE(colors.tables.count(virt));
    EXPECT_TRUE(shields.accessory);
    std::vector<Rect> frames;
    for (auto& [n, frame] : shields.shown) frames.push_back(frame);
    // Shield windows cover every screen, virtual included, in display order.
    EXPECT_EQ(frames, (std::vector<Rect>{{0, 0, 1512, 982}, {1512, 0, 1920, 1080}, r.sim.bounds(virt)}));

    // A display that arrives is covered once the change has settled, and nothing piles up.
    r.addDisplay(3, {3432, 0, 1280, 1024});
    // The arrival of display 3 is handled after the 1 s settle. It gets a table and one more
    // shield, four in all, not a second set.
    r.sim.notify(3, 0);
    r.loop.advance(1.0);
    EXPECT_TRUE(colors.tables.count(3));
    EXPECT_EQ(shields.shown.size(), 4u);

    // A curtain command without "on" lowers it. Tables are cleared, colours are restored at least
    // once, and every shield window goes.
    r.command({{"t", "curtain"}});
    EXPECT_TRUE(colors.tables.empty());
    EXPECT_GE(colors.restores, 1);
    EXPECT_TRUE(shields.shown.empty());
    EXPECT_EQ(r.curtain.windows(), 0u);
    for (auto& m : r.sent()) EXPECT_NE(m["t"], "error") << m;
}

TEST(Curtain, ADisplayWithoutColourTablesIsReportedOnceNotClaimedDark) {
    DisplayRig r;
    r.addDisplay(2, {1512, 0, 1920, 1080});
    // Display 2 refuses colour tables.
    r.desktop->simColors->refusing.insert(2);
    auto errors = [&r] {
        int n = 0;
        // A bool adds as 0 or 1, so this counts the curtain errors sent so far.
        for (auto& m : r.sent()) n += m["t"] == "error" && m["code"] == "curtain";
        return n;
    };
    r.command({{"t", "curtain"}, {"on", true}});
    EXPECT_EQ(errors(), 1);
    // The refusal does not stop display 1 from going black.
    EXPECT_TRUE(r.desktop->simColors->tables.count(1)); // the others still go black
    // Again after a configuration change: no second report while the curtain stays up.
    r.sim.notify(2, 0);
    r.loop.advance(1.0);
    EXPECT_EQ(errors(), 1);
    // Down and up again: told again.
    r.command({{"t", "curtain"}});
    r.command({{"t", "curtain"}, {"on", true}});
    // Lowering and raising the curtain again resets the report, so the error is sent a second
    // time.
    EXPECT_EQ(errors(), 2);
}

} // namespace
} // namespace hbtest
