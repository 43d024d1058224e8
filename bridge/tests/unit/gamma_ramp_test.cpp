// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "platform/x11/x11_color_transfer.h"

namespace hbtest {
namespace {

using hb::TransferFormula;
using hb::X11ColorTransfer;

TEST(GammaRamp, FormulasBecomeRampsOfTheCrtcsSize) {
    EXPECT_EQ(X11ColorTransfer::ramp({0, 0, 1}, 256), std::vector<unsigned short>(256, 0));
    auto identity = X11ColorTransfer::ramp({0, 1, 1}, 4);
    EXPECT_EQ(identity, (std::vector<unsigned short>{0, 21845, 43690, 65535}));
    auto gamma = X11ColorTransfer::ramp({0, 1, 2}, 3);
    EXPECT_EQ(gamma, (std::vector<unsigned short>{0, 16384, 65535}));
    auto narrowed = X11ColorTransfer::ramp({0.5, 0.25, 1}, 2); // max below min counts down
    EXPECT_EQ(narrowed, (std::vector<unsigned short>{32768, 16384}));
    EXPECT_EQ(X11ColorTransfer::ramp({0, 2, 1}, 2), (std::vector<unsigned short>{0, 65535})); // limited to full
    EXPECT_TRUE(X11ColorTransfer::ramp({0, 1, 1}, 0).empty());
}

} // namespace
} // namespace hbtest
