// SPDX-License-Identifier: GPL-3.0-or-later
// Which parts of reused pictures are out of date.
#include "platform/x11/damage_ledger.h"

#include <gtest/gtest.h>
#include <libyuv/scale_argb.h>

#include <algorithm>

using namespace hb;

TEST(DamageLedger, APictureCatchesUpWithEverythingThatChangedSinceItWasLastWritten) {
    // 10 x 5 blocks, the last row of blocks 4 pixels high.
    DamageLedger ledger(160, 68);
    const PixelRect all{0, 0, 160, 68};
    using Rects = std::vector<PixelRect>;
    EXPECT_EQ(ledger.take(0), Rects{all}) << "a new picture needs all";
    EXPECT_EQ(ledger.take(1), Rects{all});
    EXPECT_EQ(ledger.take(0), Rects{}) << "and then nothing";

    // Parts widen to the blocks they touch.
    PixelRect a{0, 0, 10, 10}, b{20, 20, 4, 4};
    const PixelRect blockA{0, 0, 16, 16}, blockB{16, 16, 16, 16};
    ledger.changed({a});
    EXPECT_EQ(ledger.take(0), Rects{blockA});
    ledger.changed({b});
    // slot 1 was held while both changes happened
    EXPECT_EQ(ledger.take(1), (Rects{blockA, blockB}));
    EXPECT_EQ(ledger.take(0), Rects{blockB});
    EXPECT_EQ(ledger.take(2), Rects{all}) << "a slot first seen now";

    // What changed again is written once; rows of equal runs make one rectangle, and
    // the edge blocks are clipped to the area.
    ledger.changed({{0, 0, 30, 30}});
    ledger.changed({{0, 0, 30, 30}, {150, 64, 4, 4}});
    EXPECT_EQ(ledger.take(1), (Rects{{0, 0, 32, 32}, {144, 64, 16, 4}}));
    ledger.changed({{17, 0, 40, 20}, {0, 20, 20, 20}});
    EXPECT_EQ(ledger.take(1), (Rects{{16, 0, 48, 16}, {0, 16, 64, 16}, {0, 32, 32, 16}}));

    ledger.changedAll();
    EXPECT_EQ(ledger.take(0), Rects{all});
    ledger.renew(1);
    EXPECT_EQ(ledger.take(1), Rects{all}) << "a slot that holds a new picture";
    ledger.take(2);

    // Most of the area: written whole.
    ledger.changed({{0, 0, 160, 52}});
    EXPECT_EQ(ledger.take(0), (Rects{{0, 0, 160, 64}})) << "80% of the blocks";
    ledger.changed({{0, 0, 160, 64}, {0, 64, 96, 4}});
    EXPECT_EQ(ledger.take(0), Rects{all}) << "46 of 50 blocks: written whole";
}

TEST(DamageLedger, APictureWrittenInStepsTakesOnlyWhatEachStepTouchesAndTheRestOnce) {
    DamageLedger ledger(160, 80);
    using Rects = std::vector<PixelRect>;
    ledger.take(0);
    // Slot 0 is behind by a wide part; read again in two steps, it takes each step's
    // blocks only, and the rest of the part once at the end.
    ledger.changed({{0, 0, 160, 32}});
    ledger.changed({{0, 0, 40, 10}});
    EXPECT_EQ(ledger.takeWithin(0, {{0, 0, 40, 10}}), (Rects{{0, 0, 48, 16}}));
    ledger.changed({{0, 0, 40, 10}, {100, 40, 8, 8}});
    EXPECT_EQ(ledger.takeWithin(0, {{0, 0, 40, 10}, {100, 40, 8, 8}}), (Rects{{0, 0, 48, 16}, {96, 32, 16, 16}}));
    EXPECT_EQ(ledger.take(0), (Rects{{48, 0, 112, 16}, {0, 16, 160, 16}}));
    EXPECT_EQ(ledger.takeWithin(0, {{0, 0, 160, 80}}), Rects{}) << "nothing behind";
    // Parts that share a block (a region handed out in bands) take it once, not never.
    ledger.changed({{0, 0, 20, 8}, {0, 8, 20, 8}});
    EXPECT_EQ(ledger.takeWithin(0, {{0, 0, 20, 8}, {0, 8, 20, 8}}), (Rects{{0, 0, 32, 16}}));
    EXPECT_EQ(ledger.take(0), Rects{});
    EXPECT_EQ(ledger.takeWithin(1, {{20, 20, 2, 2}}), (Rects{{16, 16, 16, 16}})) << "a new slot";
    EXPECT_EQ(ledger.take(1).size(), 1u) << "and the rest of it whole";
}

TEST(DamageLedger, RectanglesWidenToWholeChromaBlocksInsideTheArea) {
    struct Case {
        PixelRect in, out;
    } cases[] = {
        {{3, 5, 4, 4}, {2, 4, 6, 6}},     // odd corners widen outwards
        {{2, 2, 2, 2}, {2, 2, 2, 2}},     // even stays
        {{-5, -5, 10, 10}, {0, 0, 6, 6}}, // clipped at the origin
        {{95, 45, 20, 20}, {94, 44, 6, 6}}, // and at the far edges
        {{100, 10, 5, 5}, {}},            // outside
        {{10, 10, 0, 5}, {}},             // empty
    };
    for (const Case& c : cases) EXPECT_EQ(evenClipped(c.in, 100, 50), c.out) << c.in.x << "," << c.in.y;
}

// A change in a scaled capture: every scaled pixel it alters lies in its reach, which the
// encoder then codes; measured with the scaler the capture uses.
TEST(DamageLedger, AScaledChangeReachesNoPixelOutsideItsScaledRectangle) {
    const int w = 160, h = 96;
    std::vector<uint8_t> before(size_t(w) * h * 4), after;
    for (size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i * 37 % 251);
    struct Case {
        int toW, toH;
        PixelRect r;
    } cases[] = {{80, 48, {10, 10, 1, 1}}, {80, 48, {33, 17, 20, 9}}, {107, 64, {159, 95, 1, 1}},
                 {107, 64, {0, 0, 5, 40}}, {200, 120, {77, 50, 3, 2}}, {53, 31, {100, 20, 7, 7}}};
    for (const Case& c : cases) {
        after = before;
        for (int y = c.r.y; y < c.r.y + c.r.h; ++y)
            for (int x = c.r.x; x < c.r.x + c.r.w; ++x)
                for (int k = 0; k < 3; ++k) after[(size_t(y) * w + x) * 4 + k] ^= 0xff;
        std::vector<uint8_t> a(size_t(c.toW) * c.toH * 4), b(a.size());
        libyuv::ARGBScale(before.data(), w * 4, w, h, a.data(), c.toW * 4, c.toW, c.toH, libyuv::kFilterBilinear);
        libyuv::ARGBScale(after.data(), w * 4, w, h, b.data(), c.toW * 4, c.toW, c.toH, libyuv::kFilterBilinear);
        PixelRect reach = scaledReach(c.r, w, h, c.toW, c.toH);
        int changed = 0;
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x) {
                size_t i = (size_t(y) * c.toW + x) * 4;
                if (std::equal(&a[i], &a[i] + 4, &b[i])) continue;
                ++changed;
                EXPECT_TRUE(x >= reach.x && x < reach.x + reach.w && y >= reach.y && y < reach.y + reach.h)
                    << c.toW << "x" << c.toH << ": " << x << "," << y << " outside the reach";
            }
        EXPECT_GT(changed, 0) << c.toW << "x" << c.toH << " (the change shows somewhere)";
    }
    EXPECT_EQ(scaledReach({3, 4, 5, 6}, w, h, w, h), (PixelRect{3, 4, 5, 6})) << "not scaled";
}
