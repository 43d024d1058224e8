// SPDX-License-Identifier: GPL-3.0-or-later
// Which blocks an encoder may pass over: those the capture says did not change.
#include "media/unchanged_blocks.h"

#include <gtest/gtest.h>

using namespace hb;

namespace {
Picture picture(uint64_t serial, std::vector<PixelRect> changes) {
    Picture p;
    p.width = 64; // 4 x 3 blocks of 16, the last row cut short
    p.height = 40;
    p.serial = serial;
    p.changes = std::move(changes);
    return p;
}
using Map = std::vector<uint8_t>;
} // namespace

TEST(UnchangedBlocks, OnlyTheNextPictureOfTheSameSeriesSaysWhichBlocksStayed) {
    UnchangedBlocks blocks;
    EXPECT_EQ(blocks.next(picture(10, {})), Map{}) << "the first picture: nothing to compare with";
    EXPECT_EQ(blocks.changedShare(), 1.0);

    // A rectangle marks every block it touches, also partly.
    EXPECT_EQ(blocks.next(picture(11, {{15, 0, 2, 1}, {60, 39, 4, 1}})), (Map{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(blocks.changedShare(), 3.0 / 12);
    EXPECT_FALSE(blocks.repeat());

    EXPECT_EQ(blocks.next(picture(11, {{0, 0, 64, 40}})), Map(12, 1)) << "the same picture again: nothing changed";
    EXPECT_TRUE(blocks.repeat());
    EXPECT_EQ(blocks.changedShare(), 0.0);

    EXPECT_EQ(blocks.next(picture(12, {{-8, 30, 100, 100}})), (Map{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "clipped to the picture";

    struct Case {
        const char* what;
        Picture p;
    };
    for (auto& c : {Case{"a picture was left out", picture(15, {})},
                    Case{"another series", picture(900, {})},
                    Case{"a capture that does not say", picture(0, {})}}) {
        UnchangedBlocks fresh;
        fresh.next(picture(12, {}));
        fresh.next(picture(13, {}));
        EXPECT_EQ(fresh.next(c.p), Map{}) << c.what;
        EXPECT_EQ(fresh.changedShare(), 1.0) << c.what;
    }

    // A picture that was not encoded after all breaks the series.
    UnchangedBlocks dropped;
    dropped.next(picture(1, {}));
    dropped.next(picture(2, {}));
    dropped.forget();
    EXPECT_EQ(dropped.next(picture(3, {})), Map{});
}

TEST(UnchangedBlocks, PicturesPassedOverCarryTheirChangesAndScaledPicturesGetScaledBlocks) {
    UnchangedBlocks blocks;
    blocks.next(picture(1, {}));
    blocks.next(picture(2, {{0, 0, 4, 4}}));
    blocks.skipped();
    // The next picture's map also marks what changed in the one passed over.
    EXPECT_EQ(blocks.next(picture(3, {{60, 39, 4, 1}})), (Map{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_FALSE(blocks.repeat());
    // Passed over and offered again (a refinement): not a repeat, its changes still count.
    blocks.skipped();
    EXPECT_EQ(blocks.next(picture(3, {{60, 39, 4, 1}})), (Map{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_FALSE(blocks.repeat());
    EXPECT_EQ(blocks.next(picture(3, {})), Map(12, 1)) << "coded, then the same again";
    EXPECT_TRUE(blocks.repeat());

    // Coded at half size (32 x 20: 2 x 2 blocks): a change at (40, 34) lands in the
    // last block, with a pixel's margin for the filter.
    EXPECT_EQ(blocks.next(picture(4, {{40, 34, 2, 2}}), 32, 20, 0.5), (Map{1, 1, 1, 0}));
    // Too many carried changes: searched afresh.
    std::vector<PixelRect> many(300, PixelRect{0, 0, 1, 1});
    blocks.next(picture(5, many));
    blocks.skipped();
    EXPECT_EQ(blocks.next(picture(6, {})), Map{});
}
