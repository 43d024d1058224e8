// SPDX-License-Identifier: GPL-3.0-or-later
// Lists of names as GNOME's interfaces wrap them, read back whole.
#include "platform/gnome/gnome_bus.h"

#include <gtest/gtest.h>

namespace {

// stringsIn collects the strings from an array, a tuple, nested variants or a single string, and
// gives an empty list when there are no strings or the pointer is null. Each case is written in
// GVariant text format.
TEST(StringsIn, FindsTheNamesWhateverTheyAreWrappedIn) {
    const std::vector<std::string> names = {"text/plain", "x-kde-passwordManagerHint"};
    struct Case {
        const char* shape;
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {"as", "['text/plain', 'x-kde-passwordManagerHint']", names},
        {"(as)", "(['text/plain', 'x-kde-passwordManagerHint'],)", names},
        {"v holding (as)", "<(['text/plain', 'x-kde-passwordManagerHint'],)>", names},
        {"v holding v holding as", "<<['text/plain', 'x-kde-passwordManagerHint']>>", names},
        {"one s", "'text/plain'", {"text/plain"}},
        {"empty as", "@as []", {}},
        {"no strings", "(uint32 3, true)", {}},
    };
    for (const auto& c : cases) {
        // g_variant_parse returns a floating reference; ref_sink takes ownership of it, and the
        // unref after the checks releases it.
        GVariant* value = g_variant_ref_sink(g_variant_parse(nullptr, c.text, nullptr, nullptr, nullptr));
        ASSERT_TRUE(value) << c.shape;
        EXPECT_EQ(hb::stringsIn(value), c.want) << c.shape;
        g_variant_unref(value);
    }
    EXPECT_TRUE(hb::stringsIn(nullptr).empty());
}

} // namespace
