// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the X11 back-end that need no X server.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with its names.
#include "input/key_table.h"
#include "platform/x11/spare_keycodes.h"
#include "platform/x11/x11_displays.h"
#include "platform/x11/x11_key_codes.h"
#include "platform/x11/x11_window_gathering.h"

#include <X11/keysym.h>

#include <cstring>

namespace hb {
namespace {

TEST(SpareKeycodesTest, LendsReusesAndGivesBackIdleKeycodes) {
    SpareKeycodes spares({200, 201}, 2.0);
    auto a = spares.lend('a', 10.0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->keycode, 200u);
    EXPECT_TRUE(a->remap);
    auto again = spares.lend('a', 10.5); // still mapped: no remap
    EXPECT_EQ(again->keycode, 200u);
    EXPECT_FALSE(again->remap);
    EXPECT_EQ(spares.holding('a', 10.6), std::optional<unsigned>(200));
    EXPECT_FALSE(spares.holding('z', 10.6));
    auto b = spares.lend('b', 11.0);
    EXPECT_EQ(b->keycode, 201u);
    // Both taken: the one idle longest is remapped.
    auto c = spares.lend('c', 11.2);
    EXPECT_EQ(c->keycode, 200u);
    EXPECT_TRUE(c->remap);

    EXPECT_TRUE(spares.expired(12.9).empty()); // 'b' idle 1.9 s, 'c' 1.7 s
    EXPECT_EQ(spares.expired(13.0), (std::vector<unsigned>{201}));
    EXPECT_EQ(spares.mapped(), (std::vector<unsigned>{200}));
    EXPECT_EQ(spares.expired(13.2), (std::vector<unsigned>{200}));
    EXPECT_FALSE(spares.anyMapped());
    // An emptied keycode is lent again before any mapped one.
    EXPECT_EQ(spares.lend('d', 20)->keycode, 201u);
    EXPECT_EQ(spares.lend('e', 20.1)->keycode, 200u);

    SpareKeycodes none({});
    EXPECT_FALSE(none.lend('a', 0));
}

TEST(EdidTest, ReadsTheMonitorNameAndManufacturer) {
    unsigned char edid[128] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0xAC};
    // Descriptor 2: a serial number; descriptor 3: the monitor name, ended by a line feed and padded.
    const unsigned char serial[18] = {0, 0, 0, 0xFF, 0, 'X', 'Y', 'Z', 0x0A, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const unsigned char name[18] = {0, 0, 0, 0xFC, 0, 'D', 'E', 'L', 'L', ' ', 'U', '2', '7', 0x0A, ' ', ' ', ' ', ' '};
    std::memcpy(edid + 72, serial, 18);
    std::memcpy(edid + 90, name, 18);
    EXPECT_EQ(edidMonitorName(edid, sizeof edid), "DELL U27");
    EXPECT_EQ(edidVendor(edid, sizeof edid), 0x10ACu);
    // Thirteen characters fill the field without a line feed.
    const unsigned char full[18] = {0, 0, 0, 0xFC, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M'};
    std::memcpy(edid + 90, full, 18);
    EXPECT_EQ(edidMonitorName(edid, sizeof edid), "ABCDEFGHIJKLM");
    std::memset(edid + 54, 0, 72);
    EXPECT_EQ(edidMonitorName(edid, sizeof edid), "");
    EXPECT_EQ(edidMonitorName(edid, 64), "");
    EXPECT_EQ(edidVendor(edid, 4), 0u);
}

TEST(X11KeyCodesTest, EveryNamedKeyReachesX) {
    KeyTable table;
    for (auto& [name, code] : table.keyCodes()) {
        const X11Key* key = x11Key(code);
        ASSERT_NE(key, nullptr) << name;
        EXPECT_NE(key->keysym, 0u) << name;
    }
    EXPECT_EQ(x11Key(52), nullptr);
    EXPECT_STREQ(x11Key(0)->position, "AC01");
    EXPECT_EQ(x11Key(123)->position, nullptr); // arrows by keysym
    EXPECT_EQ(x11Key(*table.keyCode("super"))->keysym, static_cast<unsigned>(XK_Super_L));
}

TEST(X11WindowGatheringTest, AWindowComesWhollyInsideAsNearAsItCan) {
    const Rect main{0, 0, 1920, 1080};
    struct Case {
        Rect window;
        Point to;
    };
    for (auto c : {Case{{2300, 100, 400, 300}, {1520, 100}},  // wholly beyond the right edge
                   Case{{1831, 900, 400, 300}, {1520, 780}},  // half across, and low
                   Case{{100, 100, 400, 300}, {100, 100}},    // inside already: stays
                   Case{{-500, -40, 400, 300}, {0, 0}},       // beyond the left and top
                   Case{{2000, 50, 2400, 1200}, {0, 0}}}) {   // larger: its corner inside
        Point to = placeInside(c.window, main);
        EXPECT_EQ(to, c.to) << c.window.x << "," << c.window.y;
    }
}

} // namespace
} // namespace hb
