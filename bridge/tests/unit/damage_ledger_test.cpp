// Which parts of reused pictures are out of date.
#include "platform/x11/damage_ledger.h"

#include <gtest/gtest.h>
#include <libyuv/scale_argb.h>

#include <algorithm>

using namespace hb;

TEST(DamageLedger, APictureCatchesUpWithEverythingThatChangedSinceItWasLastWritten) {
    DamageLedger ledger;
    const PixelRect all{0, 0, 100, 50};
    using Rects = std::vector<PixelRect>;
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{all}) << "a new picture needs all";
    EXPECT_EQ(ledger.take(1, 100, 50), Rects{all});
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{}) << "and then nothing";

    PixelRect a{0, 0, 10, 10}, b{20, 20, 4, 4};
    ledger.changed({a});
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{a});
    ledger.changed({b});
    // slot 1 was held while both changes happened
    EXPECT_EQ(ledger.take(1, 100, 50), (Rects{a, b}));
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{b});
    EXPECT_EQ(ledger.take(2, 100, 50), Rects{all}) << "a slot first seen now";

    // A part inside one already behind is not written twice; one around it replaces it;
    // parts apart stay apart.
    PixelRect inner{2, 2, 4, 4}, outer{0, 0, 30, 30};
    ledger.changed({a});
    ledger.changed({inner, a});
    ledger.changed({b});
    EXPECT_EQ(ledger.take(1, 100, 50), (Rects{a, b}));
    ledger.changed({outer});
    EXPECT_EQ(ledger.take(0, 100, 50), (Rects{outer}));
    ledger.take(1, 100, 50);
    ledger.take(2, 100, 50);

    ledger.changedAll();
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{all});
    ledger.renew(1);
    EXPECT_EQ(ledger.take(1, 100, 50), Rects{all}) << "a slot that holds a new picture";

    for (int i = 0; i <= int(DamageLedger::maxRects); ++i) ledger.changed({{i % 50 * 2, i / 50 * 2, 1, 1}});
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{all}) << "too many parts: written whole";
    // Neighbours and overlaps of one width join, so nothing is converted twice.
    ledger.changed({{0, 0, 100, 20}, {0, 20, 100, 10}});
    ledger.changed({{0, 15, 100, 25}});
    EXPECT_EQ(ledger.take(0, 100, 50), (Rects{{0, 0, 100, 40}})) << "80% of the area";
    ledger.changed({{0, 0, 100, 25}, {0, 25, 100, 20}});
    EXPECT_EQ(ledger.take(0, 100, 50), Rects{all}) << "90%: written whole";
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
