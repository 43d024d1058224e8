// Which parts of reused pictures are out of date.
#include "platform/x11/damage_ledger.h"

#include <gtest/gtest.h>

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
