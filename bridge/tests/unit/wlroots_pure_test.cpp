// SPDX-License-Identifier: GPL-3.0-or-later
// The wlroots back-end's pure parts: keymaps the virtual keyboard uploads, output
// sizes in layout coordinates, display numbers. No compositor needed.
#include "platform/wlroots/wayland_connection.h"
#include "platform/wlroots/wlroots_keymaps.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace hbtest {
namespace {

using namespace hb;

TEST(WlrootsKeymaps, MadeUpKeymapsPutEachKeysymAloneOnItsKey) {
    WlrootsKeymaps keymaps("");
    ASSERT_TRUE(keymaps.usable());
    std::vector<uint32_t> syms = {XKB_KEY_eacute, XKB_KEY_A, xkb_utf32_to_keysym(0x2713), xkb_utf32_to_keysym(0x1F600),
                                  XKB_KEY_Return};
    auto text = keymaps.forKeysyms(syms);
    ASSERT_TRUE(text);
    // What a client makes of the uploaded text: each key types its character with no
    // modifier, and Shift changes nothing (one level).
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = xkb_keymap_new_from_string(context, text->c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr);
    xkb_state* state = xkb_state_new(keymap);
    xkb_state* shifted = xkb_state_new(keymap);
    xkb_state_update_mask(shifted, 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT), 0, 0, 0, 0, 0);
    for (size_t i = 0; i < syms.size(); ++i) {
        xkb_keycode_t kc = WlrootsKeymaps::firstKeycode + xkb_keycode_t(i);
        EXPECT_EQ(xkb_state_key_get_one_sym(state, kc), syms[i]) << i;
        EXPECT_EQ(xkb_state_key_get_one_sym(shifted, kc), syms[i]) << i;
    }
    xkb_state_unref(shifted);
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);

    // Announced back by the seat, a made-up keymap is not taken for the user's.
    EXPECT_FALSE(keymaps.adopt(*text));
    EXPECT_FALSE(keymaps.forKeysyms({}));
    EXPECT_TRUE(keymaps.forKeysyms(std::vector<uint32_t>(WlrootsKeymaps::capacity, XKB_KEY_a)));
    EXPECT_FALSE(keymaps.forKeysyms(std::vector<uint32_t>(WlrootsKeymaps::capacity + 1, XKB_KEY_a)));
}

TEST(WlrootsKeymaps, TheUsersKeymapFindsKeysByPositionAndBySymbol) {
    WlrootsKeymaps keymaps("");
    ASSERT_TRUE(keymaps.usable());
    unsigned a = keymaps.keycodeOf("AC01");
    EXPECT_NE(a, 0u);
    EXPECT_EQ(keymaps.keycodeOf("NOPE"), 0u);
    auto lower = keymaps.find(XKB_KEY_a), upper = keymaps.find(XKB_KEY_A);
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->keycode, a);
    EXPECT_FALSE(lower->shift);
    EXPECT_EQ(upper->keycode, a);
    EXPECT_TRUE(upper->shift);
    EXPECT_FALSE(keymaps.find(xkb_utf32_to_keysym(0x2713)));
    // A seat keymap that does not compile falls back to the default one.
    WlrootsKeymaps broken("xkb_keymap { nonsense");
    EXPECT_TRUE(broken.usable());

    // The seat announces another layout: taken, once.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{nullptr, nullptr, "fr", nullptr, nullptr};
    xkb_keymap* french = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(french, nullptr);
    char* text = xkb_keymap_get_as_string(french, XKB_KEYMAP_FORMAT_TEXT_V1);
    EXPECT_TRUE(keymaps.adopt(text));
    EXPECT_FALSE(keymaps.adopt(text));
    EXPECT_FALSE(keymaps.adopt(keymaps.userText()));
    EXPECT_FALSE(keymaps.adopt("xkb_keymap { nonsense"));
    auto q = keymaps.find(XKB_KEY_a);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->keycode, keymaps.keycodeOf("AD01")); // "a" where a US keyboard has "q"
    std::free(text);
    xkb_keymap_unref(french);
    xkb_context_unref(context);
}

TEST(WlrootsOutputs, LogicalSizeIsTheModeTurnedAndScaled) {
    struct Case {
        int width, height, transform;
        double scale, logicalWidth, logicalHeight;
    };
    const Case cases[] = {
        {1920, 1080, 0, 1, 1920, 1080},   {2388, 1668, 0, 2, 1194, 834}, {1920, 1080, 1, 1, 1080, 1920},
        {1920, 1080, 3, 1.5, 720, 1280}, {1920, 1080, 5, 1, 1080, 1920}, {1920, 1080, 6, 1, 1920, 1080},
    };
    for (const Case& c : cases) {
        WlrHead head;
        WlrMode mode;
        mode.width = c.width, mode.height = c.height;
        head.current = &mode;
        head.transform = c.transform;
        head.scale = c.scale;
        EXPECT_DOUBLE_EQ(head.logicalWidth(), c.logicalWidth) << c.transform << " " << c.scale;
        EXPECT_DOUBLE_EQ(head.logicalHeight(), c.logicalHeight) << c.transform << " " << c.scale;
    }
    WlrHead off;
    EXPECT_EQ(off.logicalWidth(), 0);
}

TEST(WlrootsOutputs, DisplayNumbersComeFromTheNameAndAreNeverZero) {
    EXPECT_EQ(displayIdOf("HEADLESS-1"), displayIdOf("HEADLESS-1"));
    EXPECT_NE(displayIdOf("HEADLESS-1"), displayIdOf("HEADLESS-2"));
    EXPECT_NE(displayIdOf("DP-1"), 0u);
    EXPECT_NE(displayIdOf(""), 0u);
}

} // namespace
} // namespace hbtest
