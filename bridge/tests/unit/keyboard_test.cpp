// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/keyboard.h"
#include "input/unicode_text.h"
#include "platform/sim/sim_event_sink.h"
#include "platform/sim/sim_keyboard_layout.h"
#include "runtime/manual_loop.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace hb {
namespace {

// Key events in short: "v8+100000" is a key-down of code 8 with those flags,
// "^8" its key-up, "v'é'" a Unicode key-down.
std::vector<std::string> describe(const std::vector<InputEvent>& events) {
    // Only key-down and key-up events are described; system-defined events such as media keys are
    // skipped. Flags appear only when nonzero, in hex.
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        if (e.type != eventtype::keyDown && e.type != eventtype::keyUp) continue;
        std::string s = e.type == eventtype::keyDown ? "v" : "^";
        s += e.text.empty() ? std::to_string(e.keyCode) : "'" + toUtf8(e.text) + "'";
        if (e.flags) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "+%llx", (unsigned long long)e.flags);
            s += hex;
        }
        out.push_back(s);
    }
    return out;
}

// Each press is a key-down carrying the flags and a key-up without them, repeated times.
std::vector<std::string> presses(const std::string& code, int times, const std::string& flags = "") {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) {
        out.push_back("v" + code + flags);
        out.push_back("^" + code);
    }
    return out;
}

// Each character becomes a Unicode key-down and key-up, both without flags.
std::vector<std::string> typed(const std::vector<std::string>& characters) {
    std::vector<std::string> out;
    for (const auto& c : characters) {
        out.push_back("v'" + c + "'");
        out.push_back("^'" + c + "'");
    }
    return out;
}

// Members are built in this order: the layout wraps the simulated platform layout, and the
// keyboard posts to the sink using that layout and the main queue.
class KeyboardTest : public ::testing::Test {
protected:
    ManualLoop loop;
    SimEventSink sink;
    SimKeyboardLayout platform;
    Layout layout{platform};
    Keyboard keyboard{sink, layout, loop.main()};

    std::vector<std::string> keys() { return describe(sink.events); }
};

// The named keys number 74, plus the two entries "cmd" and "super"; every name is stored lower
// case, so lookups must lower the name first.
TEST_F(KeyboardTest, TablesHoldEveryNamedKeyAndMediaKey) {
    // 74 keys, and "cmd" and "super" for the Command (Super) key pressed alone.
    EXPECT_EQ(keyboard.keyTable().keyCodes().size(), 76u);
    EXPECT_EQ(keyboard.keyTable().mediaKeys().size(), 8u);
    for (auto& [name, code] : keyboard.keyTable().keyCodes()) EXPECT_EQ(lowerCase(name), name);
}

// Both names press key code 55, so two calls give two identical presses.
TEST_F(KeyboardTest, TheSuperKeyAloneIsOnePressOfTheCommandKey) {
    keyboard.key("super", {}, 1);
    keyboard.key("cmd", {}, 1);
    loop.advance(1);
    auto both = presses("55", 2);
    EXPECT_EQ(keys(), both);
}

// swapped exchanges key codes 8 and 9 at all four modifier levels. commandDiffers changes only
// level 1, putting "c" on code 20 and "ç" on code 8. The flags are 0x100000 for cmd, 0x40000 for
// ctrl, 0x1000000 for super, and 0x20000 for shift; the arrow key adds 0xA00000 on top of shift.
// Counts are clamped to the range 1..200, and text typed from a name is capped at 200 characters:
// "hello" × 100 becomes 40 copies. A name that is no key is typed as text only when there are no
// modifiers.
TEST_F(KeyboardTest, FindsKeysInLayoutThenTableThenTypesTheNameAsText) {
    // A layout with "c" and "v" swapped; its command map puts "c" on the key of "3".
    auto swapped = SimKeyboardLayout::usKeys();
    for (int mods = 0; mods < 4; ++mods) std::swap(swapped[{8, mods}], swapped[{9, mods}]);
    auto commandDiffers = SimKeyboardLayout::usKeys();
    commandDiffers[{20, 1}] = u"c";
    commandDiffers[{8, 1}] = u"ç";

    struct Case {
        const char* what;
        SimKeyboardLayout::Keys layoutKeys;
        std::string name;
        std::vector<std::string> mods;
        int count;
        std::vector<std::string> expected;
    };
    const auto us = SimKeyboardLayout::usKeys();
    std::vector<std::string> hello200;
    for (int i = 0; i < 40; ++i)
        for (const char* c : {"h", "e", "l", "l", "o"}) hello200.push_back(c);
    const Case cases[] = {
        {"named key, lower-cased", us, "Return", {}, 1, presses("36", 1)},
        {"arrow keys add the keypad and function flags", us, "left", {"shift"}, 1, presses("123", 1, "+a20000")},
        {"letter from the layout", us, "C", {"cmd"}, 1, presses("8", 1, "+100000")},
        {"letter on another key", swapped, "c", {"cmd"}, 1, presses("9", 1, "+100000")},
        {"command map first", commandDiffers, "c", {"cmd"}, 1, presses("20", 1, "+100000")},
        {"plain map without command", commandDiffers, "c", {"ctrl"}, 1, presses("8", 1, "+40000")},
        {"the Super key of Linux desktops", us, "x", {"super"}, 1, presses("7", 1, "+1000000")},
        {"shifted character pressed without shift", us, "@", {}, 1, presses("19", 1)},
        {"one space comes from the table", us, " ", {}, 2, presses("49", 2)},
        {"repeat count is limited to 200", us, "x", {}, 500, presses("7", 200)},
        {"a count below 1 presses once", us, "x", {}, 0, presses("7", 1)},
        {"no key: typed as text", us, "é", {}, 1, typed({"é"})},
        {"no key: typed n times", us, "é", {}, 3, typed({"é", "é", "é"})},
        {"no key: at most 200 characters", us, "hello", {}, 100, typed(hello200)},
        {"case is kept in the text", us, "Ünï", {}, 1, typed({"Ü", "n", "ï"})},
        {"no key with modifiers: nothing", us, "é", {"cmd"}, 1, {}},
        {"unknown modifier still counts as modifiers", us, "é", {"hyper"}, 1, {}},
        {"empty name: nothing", us, "", {}, 1, {}},
    };
    for (const Case& c : cases) {
        sink.events.clear();
        // Switching to a new input source id for each case makes the keyboard rebuild its layout
        // maps from that case's keys.
        platform.use(c.what, c.layoutKeys);
        keyboard.typeInTurn(Typing::key(c.name, c.mods, c.count));
        loop.advance(1);
        EXPECT_EQ(keys(), c.expected) << c.what;
    }
}

// The translation counter shows the maps are built on first use, reused for another key with cmd,
// and rebuilt once the input source id changes.
TEST_F(KeyboardTest, LayoutMapsAreRebuiltOnlyWhenTheInputSourceChanges) {
    keyboard.key("a", {}, 1);
    int built = platform.translations;
    EXPECT_GT(built, 0);
    keyboard.key("b", {"cmd"}, 1);
    EXPECT_EQ(platform.translations, built);
    platform.use("other", SimKeyboardLayout::usKeys());
    keyboard.key("b", {}, 1);
    EXPECT_GT(platform.translations, built);

    // Without an input source, or without layout data, the table decides.
    auto swapped = SimKeyboardLayout::usKeys();
    std::swap(swapped[{8, 0}], swapped[{9, 0}]);
    platform.use("swapped", swapped);
    // With no input source id, and then with no layout data, "c" still maps to code 8 from the
    // table, even though the swapped layout puts it on 9.
    platform.id.reset();
    sink.events.clear();
    keyboard.key("c", {}, 1);
    platform.id = "swapped";
    platform.hasLayoutData = false;
    keyboard.key("c", {}, 1);
    EXPECT_EQ(keys(), (std::vector<std::string>{"v8", "^8", "v8", "^8"}));
}

// Lone "\n" and "\r" become Return (36) and "\t" becomes Tab (48), but "\r\n" is a single cluster
// and is typed as text. The pause list holds the event count at each pause: after a (2), b (4), c
// (8), d (10), é (14), CRLF (16) and the flag (18); none after Return or Tab.
TEST_F(KeyboardTest, TypesTextByGraphemeClusters) {
    keyboard.typeText("ab\ncd\te\u0301\r\n🇫🇷\r");
    std::vector<std::string> expected = typed({"a", "b"});
    for (auto s : presses("36", 1)) expected.push_back(s);
    for (auto s : typed({"c", "d"})) expected.push_back(s);
    for (auto s : presses("48", 1)) expected.push_back(s);
    for (auto s : typed({"e\u0301", "\r\n", "🇫🇷"})) expected.push_back(s);
    for (auto s : presses("36", 1)) expected.push_back(s);
    EXPECT_EQ(keys(), expected);
    // The carriage return and line feed went out as one event holding both units.
    EXPECT_EQ(sink.events[14].text, u"\r\n");
    // A pause follows every Unicode character, none the return and tab presses.
    EXPECT_EQ(sink.pauses, (std::vector<size_t>{2, 4, 8, 10, 14, 16, 18}));
    EXPECT_DOUBLE_EQ(sink.pauseLengths[0], 0.0015);
    for (const InputEvent& e : sink.events) EXPECT_EQ(e.flags, 0u);
}

// 45 characters go out as turns of 20, each turn being 40 events. The first turn is typed at once,
// and each later turn waits 1 ms. The queued Return waits behind the text: after 2 ms the events
// are 40 + 40 + 10 for the last 5 characters + 2 for Return = 92.
TEST_F(KeyboardTest, LongTextIsTypedInTurnsOfTwentyAndKeepsOrderWithKeys) {
    std::string text45(45, 'k');
    keyboard.typeInTurn(Typing::text(text45));
    EXPECT_EQ(sink.events.size(), 40u);
    EXPECT_TRUE(keyboard.typingLater());
    keyboard.typeInTurn(Typing::key("return", {}, 1)); // arrives during the first turn's pause
    EXPECT_EQ(sink.events.size(), 40u);
    loop.advance(0.0009);
    EXPECT_EQ(sink.events.size(), 40u);
    loop.advance(0.0001);
    EXPECT_EQ(sink.events.size(), 80u);
    loop.advance(0.001);
    EXPECT_EQ(sink.events.size(), 92u);
    EXPECT_EQ(describe({sink.events.end() - 2, sink.events.end()}), presses("36", 1));
    EXPECT_FALSE(keyboard.typingLater());
    EXPECT_TRUE(keyboard.queued().empty());
    EXPECT_EQ(loop.pending(), 0u);
}

// Dropping clears the queue, including the Return, but leaves the 20 characters already typed. New
// typing then starts immediately, with no wait left over from the dropped turn.
TEST_F(KeyboardTest, DroppedTypingEndsAfterTheTurnUnderWayAndTypingStartsAfresh) {
    keyboard.typeInTurn(Typing::text(std::string(45, 'k')));
    keyboard.typeInTurn(Typing::key("return", {}, 1));
    EXPECT_EQ(sink.events.size(), 40u);
    keyboard.dropTyping();
    EXPECT_TRUE(keyboard.queued().empty());
    loop.advance(0.01);
    EXPECT_EQ(sink.events.size(), 40u);
    EXPECT_FALSE(keyboard.typingLater());
    keyboard.typeInTurn(Typing::text("ab"));
    EXPECT_EQ(keys(), [&] {
        auto expected = typed(std::vector<std::string>(20, "k"));
        for (auto s : typed({"a", "b"})) expected.push_back(s);
        return expected;
    }());
}

// A key action uses one of the 20 units in a turn whatever its count: the third turn is x × 5, y
// and 18 b's; the fourth turn is the remaining 12 b's, which is 24 events.
TEST_F(KeyboardTest, KeysSpendOneOfTheTurnWhateverTheirCount) {
    keyboard.typeInTurn(Typing::text(std::string(40, 'a')));
    keyboard.typeInTurn(Typing::key("x", {}, 5));
    keyboard.typeInTurn(Typing::key("y", {}, 1));
    keyboard.typeInTurn(Typing::text(std::string(30, 'b')));
    loop.advance(0.001); // the other 20 a
    sink.events.clear();
    loop.advance(0.001); // both keys and 18 b
    auto expected = presses("7", 5);
    for (auto s : presses("16", 1)) expected.push_back(s);
    for (int i = 0; i < 18; ++i)
        for (auto s : typed({"b"})) expected.push_back(s);
    EXPECT_EQ(keys(), expected);
    sink.events.clear();
    loop.advance(0.001);
    EXPECT_EQ(sink.events.size(), 24u);
    EXPECT_TRUE(keyboard.queued().empty());
}

// The 21st "a" is left for the next turn, and everything queued after it runs in that turn. "ñ" is
// no key, so it becomes the text "ññ", typed before the queued "q" key (code 12).
TEST_F(KeyboardTest, TextFromAKeyNameGoesBeforeWhatWasQueued) {
    keyboard.typeInTurn(Typing::text(std::string(21, 'a')));
    sink.events.clear();
    // Queued behind the one "a" still waiting: a text, then a key name that is no key.
    keyboard.typeInTurn(Typing::text("zz"));
    keyboard.typeInTurn(Typing::key("ñ", {}, 2));
    keyboard.typeInTurn(Typing::key("q", {}, 1));
    loop.advance(0.001);
    auto expected = typed({"a", "z", "z", "ñ", "ñ"});
    for (auto s : presses("12", 1)) expected.push_back(s);
    EXPECT_EQ(keys(), expected);
}

// The three calls yield four events: a press and a release with 16 in the upper 16 bits of data1,
// then a pair with zero there. data1's low bits and the flags are 0xA00 for a press and 0xB00 for
// a release.
TEST_F(KeyboardTest, MediaKeysPostPressAndReleaseDataWords) {
    keyboard.media("play");
    keyboard.media("volup");
    keyboard.media("eject");
    ASSERT_EQ(sink.events.size(), 4u);
    const int64_t expected[] = {(16 << 16) | 0xA00, (16 << 16) | 0xB00, 0xA00, 0xB00};
    for (size_t i = 0; i < 4; ++i) {
        const InputEvent& e = sink.events[i];
        EXPECT_EQ(e.type, eventtype::systemDefined);
        EXPECT_EQ(e.subtype, 8);
        EXPECT_EQ(e.data1, expected[i]);
        EXPECT_EQ(e.data2, -1);
        EXPECT_EQ(e.flags, i % 2 ? 0xB00u : 0xA00u);
        EXPECT_EQ(e.location, (Point{0, 0}));
    }
}

// graphemePrefix returns the byte length of the first n clusters and sets taken to how many it
// took: 2 clusters cover "é" plus CRLF; 99 is limited to the 5 clusters present. lowerCase uses
// full Unicode lowering: "İ" becomes "i" plus a combining dot, and "ß" stays as it is.
TEST(UnicodeTextTest, SplitsExtendedGraphemeClusters) {
    struct Case {
        std::string text;
        std::vector<std::string> clusters;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb", {"a", "\r\n", "b"}},
        {"\n\r", {"\n", "\r"}},
        {"e\u0301x", {"e\u0301", "x"}},
        {"👨‍👩‍👧✓", {"👨‍👩‍👧", "✓"}},
        {"🇫🇷🇩🇪", {"🇫🇷", "🇩🇪"}},
        {"한국", {"한", "국"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graphemeClusters(c.text), c.clusters) << c.text;
        EXPECT_EQ(graphemeCount(c.text), c.clusters.size()) << c.text;
    }
    size_t taken = 0;
    std::string s = "e\u0301\r\nxyz";
    EXPECT_EQ(graphemePrefix(s, 2, taken), std::string("e\u0301\r\n").size());
    EXPECT_EQ(taken, 2u);
    EXPECT_EQ(graphemePrefix(s, 99, taken), s.size());
    EXPECT_EQ(taken, 5u);
    EXPECT_EQ(lowerCase("ÉÀ Straße İ"), "éà straße i̇");
}

} // namespace
} // namespace hb
