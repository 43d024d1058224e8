// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer and keyboard commands through the built hostbridge on a real X server,
// checked by an outside witness client and xdotool.
#include "support/bridge_process.h"
#include "support/x_server.h"
#include "support/x_witness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <sstream>

namespace hbtest {
namespace {

// Each test gets a fresh 1280x800 Xvfb screen, a witness client on it and a bridge process pointed
// at it. SetUp builds them in that order because the witness and the bridge both need the server's
// display name.
class InputOnX : public ::testing::Test {
protected:
    std::unique_ptr<XServer> server;
    std::unique_ptr<XWitness> witness;
    std::unique_ptr<BridgeProcess> bridge;

    void SetUp() override {
        // Skipping here, before anything is started, leaves all three members null, so a skipped
        // test never touches them.
        if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        // The tests' pixel numbers come from this size: moveTo 0.5,0.5 lands on 640 400, and the
        // last column and row are 1279 and 799.
        server = std::make_unique<XServer>(XServer::Kind::xvfb, 1280, 800);
        ASSERT_TRUE(server->running());
        witness = std::make_unique<XWitness>(*server);
        ASSERT_TRUE(witness->ready());
        bridge = std::make_unique<BridgeProcess>(std::map<std::string, std::optional<std::string>>{
            {"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", server->name()}});
        // Commands are sent only once the bridge has reported its displays, so none is sent before
        // it is ready.
        ASSERT_TRUE(bridge->waitFor("displays"));
    }

    // A left click as a marker: everything sent before it has arrived once its release has.
    void sendMarkerAndWait() {
        // A click with no "b" is button 1, as the unbuttoned down/up in the button test shows.
        // Callers must therefore ignore button 1 events when counting, as the scroll test does.
        bridge->send(R"({"t":"click"})");
        ASSERT_TRUE(witness->waitForPrefix("button_release 1 "));
    }

    std::string mouseLocation() {
        // xdotool prints words like "x:640 y:400 screen:0 window:..."; only the first two are
        // kept, so the result compares as "x:.. y:..".
        std::istringstream in(server->run("timeout 10 xdotool getmouselocation"));
        std::string x, y;
        in >> x >> y;
        return x + " " + y;
    }

    // The lines the witness printed since the last wait, up to and including `last`.
    std::vector<std::string> linesUntil(const std::string& last) {
        // Clearing first drops the lines kept by earlier waits, so the returned list starts with
        // what came after them.
        witness->seen.clear();
        EXPECT_TRUE(witness->waitFor([&](const std::string& l) { return l == last; }));
        return witness->seen;
    }
};

TEST_F(InputOnX, MoveToLandsOnTheLastPointAndRelativeMovesStayOnScreen) {
    bridge->send(R"({"t":"moveTo","x":1,"y":1})");
    // x=1 would be column 1280, one past the edge; it is clamped to 1279, and likewise y=1 to 799.
    ASSERT_TRUE(witness->waitForPrefix("motion 1279 799 "));
    EXPECT_EQ(mouseLocation(), "x:1279 y:799");

    bridge->send(R"({"t":"move","dx":-100,"dy":-50})");
    ASSERT_TRUE(witness->waitForPrefix("motion 1179 749 "));
    // Huge deltas are clamped to the screen's edges: 1179+1e9 gives 1279, and 749-1e9 gives 0.
    bridge->send(R"({"t":"move","dx":1e9,"dy":-1e9})");
    ASSERT_TRUE(witness->waitForPrefix("motion 1279 0 "));
    EXPECT_EQ(mouseLocation(), "x:1279 y:0");

    // x=-3 clamps to 0, and 0.5 of 800 rows gives 400.
    bridge->send(R"({"t":"moveTo","x":-3,"y":0.5})");
    ASSERT_TRUE(witness->waitForPrefix("motion 0 400 "));
}

TEST_F(InputOnX, ButtonsArriveAsTheRightButtonsWithTheirModifiers) {
    bridge->send(R"({"t":"moveTo","x":0.5,"y":0.5})");
    ASSERT_TRUE(witness->waitForPrefix("motion "));
    // A click is a press and a release with no move between. The down/move/up that follows is a
    // drag that ends 10 pixels to the right.
    bridge->send(R"({"t":"click","b":"right"})");
    bridge->send(R"({"t":"down","b":"right"})");
    bridge->send(R"({"t":"move","dx":10,"dy":0})");
    bridge->send(R"({"t":"up","b":"right"})");
    // With no "b" this is button 1 held with Shift. The expected lines show Shift pressed before
    // the button and released only after the button's release.
    bridge->send(R"({"t":"down","mods":["shift"]})");
    bridge->send(R"({"t":"up"})");
    bridge->send(R"({"t":"click","b":"middle"})");
    bridge->send(R"({"t":"down","b":"middle"})");
    bridge->send(R"({"t":"move","dx":0,"dy":10})");
    bridge->send(R"({"t":"up","b":"middle"})");
    // The shifted key comes last because its release ends the read.
    bridge->send(R"({"t":"key","k":"a","mods":["shift"]})");
    auto lines = linesUntil("key_release A A");
    std::vector<std::string> buttons;
    for (auto& l : lines)
        if (l.rfind("button_", 0) == 0 || l.rfind("key_", 0) == 0) buttons.push_back(l);
    // State masks: 0x1 Shift, 0x100 button 1, 0x200 button 2, 0x400 button 3.
    std::vector<std::string> expected = {
        "button_press 3 640 400 0x0",     "button_release 3 640 400 0x400", "button_press 3 640 400 0x0",
        "button_release 3 650 400 0x400", "key_press Shift_L",              "button_press 1 650 400 0x1",
        "button_release 1 650 400 0x101", "key_release Shift_L",            "button_press 2 650 400 0x0",
        "button_release 2 650 400 0x200", "button_press 2 650 400 0x0",     "button_release 2 650 410 0x200",
        "key_press Shift_L",              "key_press A A",                  "key_release A A",
    };
    // The X state mask in an event holds the state before it, so a press shows 0x0 and its release
    // shows its own button's bit, e.g. 0x400 for button 3.
    EXPECT_EQ(buttons, expected);
    // The drag moved with the right button held.
    bool dragged = false;
    // Motion with 0x400 in its mask is motion reported while button 3 was held.
    for (auto& l : lines) dragged = dragged || l == "motion 650 400 0x400";
    EXPECT_TRUE(dragged);
    dragged = false;
    for (auto& l : lines) dragged = dragged || l == "motion 650 410 0x200";
    EXPECT_TRUE(dragged);
}

TEST_F(InputOnX, KeysArriveWithModifiersOnTheLayoutsKeys) {
    bridge->send(R"({"t":"key","k":"a","mods":["shift"]})");
    ASSERT_TRUE(witness->waitFor([](const std::string& l) { return l == "key_press A A"; }));
    bridge->send(R"({"t":"key","k":"Return"})");
    // The witness prints a key's text after its keysym, escaping control characters, so Return's
    // carriage return shows as \x0d.
    ASSERT_TRUE(witness->waitFor([](const std::string& l) { return l == "key_release Return \\x0d"; }));
    // "cmd" is sent as Control_L on X, pressed around the key.
    bridge->send(R"({"t":"key","k":"c","mods":["cmd"]})");
    auto lines = linesUntil("key_release Control_L");
    EXPECT_EQ(lines, (std::vector<std::string>{"key_press Control_L", "key_press c c", "key_release c c",
                                               "key_release Control_L"}));
    // n=2 repeats the key, so two reads each end at one Left release.
    bridge->send(R"({"t":"key","k":"left","n":2})");
    lines = linesUntil("key_release Left");
    EXPECT_EQ(lines, (std::vector<std::string>{"key_press Left", "key_release Left"}));
    lines = linesUntil("key_release Left");
    EXPECT_EQ(lines, (std::vector<std::string>{"key_press Left", "key_release Left"}));
    // Media keys, one the keymap has and one that needs a spare keycode.
    bridge->send(R"({"t":"media","k":"volup"})");
    bridge->send(R"({"t":"media","k":"brightdown"})");
    lines = linesUntil("key_release XF86MonBrightnessDown");
    EXPECT_EQ(lines, (std::vector<std::string>{"key_press XF86AudioRaiseVolume", "key_release XF86AudioRaiseVolume",
                                               "key_press XF86MonBrightnessDown",
                                               "key_release XF86MonBrightnessDown"}));
}

// After setxkbmap the bridge must look keys up in the new keymap: "a" still arrives as a, not as
// whatever US "a" position now types.
TEST_F(InputOnX, ShortcutsFollowTheActiveLayout) {
    // On a French keyboard "a" sits where a US keyboard has "q", and "w" where it has "z".
    server->run("timeout 10 setxkbmap fr");
    bridge->send(R"({"t":"key","k":"a","mods":["cmd"]})");
    bridge->send(R"({"t":"key","k":"w"})");
    auto lines = linesUntil("key_release w w");
    EXPECT_EQ(lines, (std::vector<std::string>{"key_press Control_L", "key_press a a", "key_release a a",
                                               "key_release Control_L", "key_press w w", "key_release w w"}));
}

TEST_F(InputOnX, TextArrivesAsExactlyThoseCharactersAndAReturn) {
    bridge->send(R"({"t":"text","s":"héllo wörld ✓\n"})");
    auto lines = linesUntil("key_release Return \\x0d");
    std::string typed;
    for (auto& l : lines) {
        if (l.rfind("key_press ", 0) != 0) continue;
        // "key_press " is 10 characters, so searching from 10 finds the space after the keysym;
        // what follows is the key's text. A modifier press has no text part and trips the
        // assertion.
        auto space = l.find(' ', 10);
        ASSERT_NE(space, std::string::npos) << "a key that types nothing: " << l << "\n" << ::testing::PrintToString(lines);
        typed += l.substr(space + 1) + "|";
    }
    // Spaces print as \x20, and the newline arrives as Return's \x0d.
    EXPECT_EQ(typed, "h|é|l|l|o|\\x20|w|ö|r|l|d|\\x20|✓|\\x0d|");

    // Characters no key of the keymap has, many of them, in one text.
    bridge->send(R"({"t":"text","s":"αβγδεζηθικλμνξοπρστυφχψω€"})");
    lines = linesUntil("key_release EuroSign €");
    typed.clear();
    for (auto& l : lines)
        if (l.rfind("key_press ", 0) == 0) typed += l.substr(l.find(' ', 10) + 1);
    EXPECT_EQ(typed, "αβγδεζηθικλμνξοπρστυφχψω€");
}

// The cases show one wheel click per 160/3 ≈ 53.3 pixels. A positive dy gives button 4 and a
// negative one button 5; a positive dx gives 6 and a negative one 7. For example, -107 gives 2
// clicks on 7 and 54 gives 1 on 4.
TEST_F(InputOnX, ScrollArrivesAsWheelClicksInTheRightDirection) {
    bridge->send(R"({"t":"moveTo","x":0.5,"y":0.5})");
    struct Case {
        const char* command;
        std::map<std::string, int> clicks; // button -> presses
    };
    const Case cases[] = {
        {R"({"t":"scroll","dy":160})", {{"4", 3}}},
        {R"({"t":"scroll","dy":-160,"p":1})", {{"5", 3}}},
        {R"({"t":"scroll","dx":160})", {{"6", 3}}},
        {R"({"t":"scroll","dx":-107,"dy":54})", {{"7", 2}, {"4", 1}}},
    };
    for (const Case& c : cases) {
        witness->seen.clear();
        bridge->send(c.command);
        sendMarkerAndWait();
        std::map<std::string, int> got;
        for (auto& l : witness->seen)
            if (l.rfind("button_press ", 0) == 0 && l[13] != '1') ++got[l.substr(13, 1)];
        EXPECT_EQ(got, c.clicks) << c.command;
    }
    // Small steps add up: 20 pixels at a time give a click every 160 / 3 pixels.
    witness->seen.clear();
    // 8 × 20 = 160 pixels in all, so remainders carry over between commands and add up to 3
    // clicks.
    for (int i = 0; i < 8; ++i) bridge->send(R"({"t":"scroll","dy":-20})");
    sendMarkerAndWait();
    int clicks = 0;
    for (auto& l : witness->seen) clicks += l.rfind("button_press 5 ", 0) == 0;
    EXPECT_EQ(clicks, 3);
}

TEST_F(InputOnX, EndOfInputReleasesAHeldButton) {
    bridge->send(R"({"t":"moveTo","x":0.25,"y":0.25})");
    bridge->send(R"({"t":"down"})");
    ASSERT_TRUE(witness->waitForPrefix("button_press 1 "));
    // Closing the bridge's input ends it normally: the held button is released and the exit status
    // is 0.
    bridge->closeInput();
    EXPECT_TRUE(witness->waitForPrefix("button_release 1 ")) << ::testing::PrintToString(witness->seen);
    auto status = bridge->wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

} // namespace
} // namespace hbtest

namespace hbtest {
namespace {

TEST_F(InputOnX, SigtermReleasesAHeldButtonThenKillsTheProcess) {
    bridge->send(R"({"t":"moveTo","x":0.75,"y":0.25})");
    bridge->send(R"({"t":"down"})");
    ASSERT_TRUE(witness->waitForPrefix("button_press 1 "));
    // On SIGTERM the button is still released, but the process then ends by that signal rather
    // than exiting.
    bridge->signal(SIGTERM);
    EXPECT_TRUE(witness->waitForPrefix("button_release 1 ")) << ::testing::PrintToString(witness->seen);
    auto status = bridge->wait();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
}

} // namespace
} // namespace hbtest
