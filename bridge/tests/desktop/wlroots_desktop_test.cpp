// SPDX-License-Identifier: GPL-3.0-or-later
// hostbridge on a headless sway: the wlroots back-end against a real compositor, with
// outside witnesses (a Wayland client, swaymsg, wl-copy and wl-paste).
#include "platform/wlroots/wlroots_display_facilities.h"
#include "platform/wlroots/wlroots_displays.h"
#include "runtime/manual_loop.h"
#include "support/bridge_process.h"
#include "support/child_program.h"
#include "support/sway.h"
#include "support/video_decoder.h"
#include "support/x_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <memory>

using namespace hbtest;

namespace {

// Expands to two statements: a skip when sway is not installed, then a fatal assertion that the
// given Sway is running. Use it only as a whole statement, never as the body of an unbraced if.
// Because ASSERT_TRUE returns from the enclosing function, it belongs in test bodies.
#define NEED_SWAY(s)                                                         \
    if (!haveSway()) GTEST_SKIP() << "sway is not installed";               \
    ASSERT_TRUE((s).running()) << "sway did not come up"

// Starts the wl_witness tool with sway's client environment, so it connects to that compositor and
// not to any other. Callers wait for its "ready" line before sending it input or looking for its
// window.
std::unique_ptr<ChildProgram> startWitness(const Sway& sway) {
    return std::make_unique<ChildProgram>(std::vector<std::string>{std::string(TEST_TOOLS_DIR) + "/wl_witness"},
                                          sway.clientEnv());
}

} // namespace

// Checks the harness on its own, without hostbridge: a fresh headless sway shows exactly one
// output, HEADLESS-1, at the requested width, and a client can connect and report ready.
TEST(WlrootsHarness, HeadlessSwayTakesClientsAndTheWitnessGetsTheFocus) {
    Sway sway(1280, 720);
    NEED_SWAY(sway);
    // The -r flag makes swaymsg print raw JSON. This parse throws on malformed output, which ends
    // the test with an error.
    auto outputs = nlohmann::json::parse(sway.msg("-t get_outputs -r"));
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0]["name"], "HEADLESS-1");
    EXPECT_EQ(outputs[0]["rect"]["width"], 1280);
    auto witness = startWitness(sway);
    EXPECT_TRUE(witness->waitForLine("ready"));
}

namespace {

// hostbridge forced onto the wlroots back-end of a headless sway.
struct WlDesktop {
    // Declared before bridge, so it is constructed first and destroyed last. Members are destroyed
    // in reverse order, so hostbridge is torn down while the compositor is still running.
    Sway sway;
    // Stays null when sway did not come up. Every test runs NEED_SWAY before touching it.
    std::unique_ptr<BridgeProcess> bridge;
    // The first "displays" message hostbridge sends, or empty if none arrived before waitFor gave
    // up.
    std::optional<nlohmann::json> displays;

    // With `errorsTo`, hostbridge's standard error goes to that file.
    explicit WlDesktop(int width = 1920, int height = 1080, const Env& extra = {}, const std::string& errorsTo = "")
        : sway(width, height) {
        // Without a compositor, no hostbridge is started, and bridge stays null.
        if (!sway.running()) return;
        Env env;
        for (auto& [k, v] : sway.clientEnv()) env[k] = v;
        env["HOSTBRIDGE_BACKEND"] = "wlroots";
        env["OSTRANE_DEBUG"] = std::nullopt;
        // The caller's extra entries go in last, so they can override both sway's client variables
        // and the forced back-end.
        for (auto& [k, v] : extra) env[k] = v;
        bridge = std::make_unique<BridgeProcess>(env, HOSTBRIDGE_PATH, errorsTo);
        // The constructor returns only after hostbridge has announced its outputs, so each test
        // starts from a process that is ready.
        displays = bridge->waitFor("displays");
    }
    ~WlDesktop() {
        // Guarded because bridge may be null, either because sway never started or because a test
        // moved the bridge out, as the compositor-loss test does.
        if (bridge) bridge->closeInput();
    }

    // Video frames that arrive within `seconds`.
    std::vector<Frame> videoFor(double seconds) { return bridge->framesFor(seconds); }
};

} // namespace

// Checks three things: the output list, the size of decoded video, and that a still screen stops
// producing frames after refinement while a pointer move produces new ones.
TEST(WlrootsBackEnd, ListsTheOutputAndStreamsVideoThatDecodesAtItsSize) {
    WlDesktop d(1600, 900);
    NEED_SWAY(d.sway);
    ASSERT_TRUE(d.displays);
    auto list = (*d.displays)["list"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["w"], 1600);
    EXPECT_EQ(list[0]["h"], 900);
    EXPECT_EQ(list[0]["main"], true);

    auto witness = startWitness(d.sway);
    ASSERT_TRUE(witness->waitForLine("ready"));
    // The requested width of 1920 is larger than the 1600-pixel output, and the test expects the
    // stream at the output's own 1600x900.
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1920,"fps":30})");
    auto screen = d.bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1600);
    EXPECT_EQ((*screen)["h"], 900);
    VideoDecoder decoder(false);
    auto first = d.bridge->waitFrame([](const Frame& f) { return f.type == 'V'; });
    ASSERT_TRUE(first);
    // The first two payload bytes are skipped, and the decoder gets the rest of each video frame.
    auto picture = decoder.decode(first->payload.data() + 2, first->payload.size() - 2);
    ASSERT_TRUE(picture) << decoder.error;
    EXPECT_EQ(picture->width, 1600);
    EXPECT_EQ(picture->height, 900);
    // The witness fills the output with one colour (0x3060a0, luma about 92): the
    // refinement series ends on it.
    std::optional<VideoDecoder::Picture> last = picture;
    for (auto& f : d.videoFor(1.5)) {
        auto p = decoder.decode(f.payload.data() + 2, f.payload.size() - 2);
        ASSERT_TRUE(p) << decoder.error;
        last = p;
    }
    // Samples row 450, column 300 of the 1600-wide luma plane: 450 × 1600 + 300 = 720300. The
    // size_t cast keeps the multiplication unsigned. A tolerance of 12 accepts values from 80 to
    // 104.
    EXPECT_NEAR(last->luma[size_t(450) * 1600 + 300], 92, 12);

    // A still screen stops sending once its refinement series is over.
    EXPECT_TRUE(d.videoFor(0.6).empty());
    // The pointer is drawn in by the compositor: moving it is a change.
    d.bridge->send(R"({"t":"moveTo","x":0.25,"y":0.25})");
    // Any frame within one second counts as a reaction to the move.
    EXPECT_FALSE(d.videoFor(1.0).empty());
}

namespace {

// The witness window over the whole output, with the keyboard focus, and hostbridge.
class InputOnSway : public ::testing::Test {
protected:
    // Held by pointer so that SetUp can skip before any sway is started.
    std::unique_ptr<WlDesktop> desktop;
    std::unique_ptr<ChildProgram> witness;
    // The keyboard layout hostbridge finds when the seat has no keyboard of its own.
    std::string layout = "us";

    // Subclasses set layout in their constructors, which gtest runs before SetUp, so the value is
    // in place when it reaches hostbridge here.
    void SetUp() override {
        if (!haveSway()) GTEST_SKIP() << "sway is not installed";
        // The layout goes only into hostbridge's environment, as XKB_DEFAULT_LAYOUT. The witness
        // gets sway's plain client environment.
        desktop = std::make_unique<WlDesktop>(1280, 720, Env{{"XKB_DEFAULT_LAYOUT", layout}});
        ASSERT_TRUE(desktop->sway.running());
        witness = startWitness(desktop->sway);
        ASSERT_TRUE(witness->waitForLine("ready"));
        ASSERT_TRUE(desktop->displays);
        // The seat has a keyboard once hostbridge's virtual keyboard exists.
        ASSERT_TRUE(witness->waitForLine("focus"));
    }

    void send(const std::string& line) { desktop->bridge->send(line); }

    // The witness's lines up to and including `last`; what came before it too.
    std::vector<std::string> linesUntil(const std::string& last, double seconds = 5) {
        std::vector<std::string> lines;
        while (auto line = witness->readLine(seconds)) {
            lines.push_back(*line);
            if (*line == last) return lines;
        }
        ADD_FAILURE() << "no \"" << last << "\" after " << ::testing::PrintToString(lines);
        return lines;
    }
    // Lines of one kind (their prefix) up to `last`.
    std::vector<std::string> linesUntil(const std::string& last, const std::vector<std::string>& prefixes) {
        std::vector<std::string> kept;
        for (auto& l : linesUntil(last))
            for (auto& p : prefixes)
                if (l.rfind(p, 0) == 0) {
                    kept.push_back(l);
                    break;
                }
        return kept;
    }
};

TEST_F(InputOnSway, MoveToLandsWhereAskedAndRelativeMovesStayOnTheOutput) {
    send(R"({"t":"moveTo","x":1,"y":1})");
    EXPECT_TRUE(witness->waitForLine("motion 1279 719"));
    send(R"({"t":"move","dx":-100,"dy":-50})");
    EXPECT_TRUE(witness->waitForLine("motion 1179 669"));
    send(R"({"t":"move","dx":1e9,"dy":-1e9})");
    EXPECT_TRUE(witness->waitForLine("motion 1279 0"));
    send(R"({"t":"moveTo","x":-3,"y":0.5})");
    EXPECT_TRUE(witness->waitForLine("motion 0 360"));
}

// All six commands go out before anything is read, so the comparison also checks their order. A
// click gives a press and release of button 3 at the same spot. A "down" with only mods and no b
// is expected as Shift held around a button 1 press and release.
TEST_F(InputOnSway, ClicksDragsAndModifiersArriveInOrder) {
    send(R"({"t":"moveTo","x":0.5,"y":0.5})");
    ASSERT_TRUE(witness->waitForLine("motion 640 360"));
    send(R"({"t":"click","b":"right"})");
    send(R"({"t":"down","b":"right"})");
    send(R"({"t":"move","dx":10,"dy":0})");
    send(R"({"t":"up","b":"right"})");
    send(R"({"t":"down","mods":["shift"]})");
    send(R"({"t":"up"})");
    // Waits for the Shift release, the last expected event, and keeps only button, key and motion
    // lines.
    auto lines = linesUntil("key_release Shift_L", {"button_", "key_", "motion"});
    std::vector<std::string> expected = {
        "button_press 3 640 360", "button_release 3 640 360", "button_press 3 640 360", "motion 650 360",
        "button_release 3 650 360", "key_press Shift_L",      "button_press 1 650 360", "button_release 1 650 360",
        "key_release Shift_L",
    };
    EXPECT_EQ(lines, expected);
}

// Each expected press line is the key's name, followed by its text when it has any. With shift,
// "a" comes out as A A. The "cmd" modifier arrives as Control_L, and Ctrl+c carries the text \x03.
// Return carries \x0d. The media key has a name but no text.
TEST_F(InputOnSway, KeysGoByPositionWithTheirModifiers) {
    const std::vector<std::string> keys = {"key_"};
    send(R"({"t":"key","k":"a","mods":["shift"]})");
    EXPECT_EQ(linesUntil("key_release Shift_L", keys),
              (std::vector<std::string>{"key_press Shift_L", "key_press A A", "key_release A", "key_release Shift_L"}));
    send(R"({"t":"key","k":"c","mods":["cmd"]})");
    EXPECT_EQ(linesUntil("key_release Control_L", keys),
              (std::vector<std::string>{"key_press Control_L", "key_press c \\x03", "key_release c",
                                        "key_release Control_L"}));
    send(R"({"t":"key","k":"Return"})");
    EXPECT_EQ(linesUntil("key_release Return", keys),
              (std::vector<std::string>{"key_press Return \\x0d", "key_release Return"}));
    send(R"({"t":"media","k":"volup"})");
    EXPECT_EQ(linesUntil("key_release XF86AudioRaiseVolume", keys),
              (std::vector<std::string>{"key_press XF86AudioRaiseVolume", "key_release XF86AudioRaiseVolume"}));
}

// Sets only the layout. SetUp, inherited from the base, then hands "fr" to hostbridge.
class FrenchInputOnSway : public InputOnSway {
protected:
    FrenchInputOnSway() { layout = "fr"; }
};

TEST_F(FrenchInputOnSway, ShortcutsFollowTheLayout) {
    // On a French keyboard "a" sits where a US keyboard has "q", and "w" where it has "z".
    send(R"({"t":"key","k":"a","mods":["cmd"]})");
    send(R"({"t":"key","k":"w"})");
    // Both keys are sent before reading, so the expected list fixes their order as well as the
    // symbols.
    EXPECT_EQ(linesUntil("key_release w", {"key_"}),
              (std::vector<std::string>{"key_press Control_L", "key_press a \\x01", "key_release a",
                                        "key_release Control_L", "key_press w w", "key_release w"}));
}

TEST_F(InputOnSway, ShortcutsFollowALayoutTheCompositorSetsWhileRunning) {
    // sway gives every keyboard of the seat, ours too, the layout of its settings.
    desktop->sway.msg("input type:keyboard xkb_layout fr");
    send(R"({"t":"key","k":"a","mods":["cmd"]})");
    send(R"({"t":"key","k":"w"})");
    EXPECT_EQ(linesUntil("key_release w", {"key_"}),
              (std::vector<std::string>{"key_press Control_L", "key_press a \\x01", "key_release a",
                                        "key_release Control_L", "key_press w w", "key_release w"}));
    // Text on a keymap of its own in between changes nothing of that.
    send(R"({"t":"text","s":"é"})");
    send(R"({"t":"key","k":"q"})");
    // Only press lines are kept here. The "q q" entry shows that the key sent after the text still
    // resolves through the French layout.
    EXPECT_EQ(linesUntil("key_release q", {"key_press"}),
              (std::vector<std::string>{"key_press eacute é", "key_press q q"}));
}

// Each case's key_press lines are reduced to their text part and joined with "|". A space arrives
// as \x20 and a newline as Return, with text \x0d. Characters outside the layout, such as the
// emoji ending in U0001F600, also come through.
TEST_F(InputOnSway, TextArrivesExactlyThroughAnUploadedKeymap) {
    struct Case {
        const char* command;
        const char* last;
        std::string typed;
    };
    const Case cases[] = {
        {R"({"t":"text","s":"héllo wörld ✓\n"})", "key_release Return", "h|é|l|l|o|\\x20|w|ö|r|l|d|\\x20|✓|\\x0d|"},
        {R"({"t":"text","s":"αβγ€😀"})", "key_release U0001F600", "α|β|γ|€|😀|"},
    };
    for (const Case& c : cases) {
        send(c.command);
        std::string typed;
        // The search for a space starts at index 10, the length of "key_press ", so it finds the
        // space after the key name: "key_press eacute é" yields "é". A press line with no text
        // gives npos, and npos + 1 wraps to 0, which appends the whole line.
        for (auto& l : linesUntil(c.last, {"key_press "})) typed += l.substr(l.find(' ', 10) + 1) + "|";
        EXPECT_EQ(typed, c.typed) << c.command;
    }
    // Keys by position come back to the user's keymap afterwards.
    send(R"({"t":"key","k":"a","mods":["shift"]})");
    EXPECT_EQ(linesUntil("key_release Shift_L", {"key_press "}),
              (std::vector<std::string>{"key_press Shift_L", "key_press A A"}));
}

// Wheel input is expected in clicks of 15 units (−45.00 for −3 clicks). Horizontal and vertical
// steps each follow the 3-clicks-per-160-pixels rule.
TEST_F(InputOnSway, WheelScrollArrivesInDiscreteStepsAndTrackpadScrollSmoothly) {
    send(R"({"t":"moveTo","x":0.5,"y":0.5})");
    ASSERT_TRUE(witness->waitForLine("motion 640 360"));
    // Wheel: 3 clicks per 160 pixels; positive pixels scroll up (negative on Wayland's axis).
    send(R"({"t":"scroll","dy":160})");
    EXPECT_TRUE(witness->waitForLine("scroll vertical -45.00 -3 0"));
    // dy = 54 gives 54 × 3 / 160 ≈ 1.01, so one click up (−15.00). dx = −107 gives about −2.01, so
    // two clicks, reported as +30.00 horizontally. The vertical line is expected first.
    send(R"({"t":"scroll","dx":-107,"dy":54})");
    auto lines = linesUntil("scroll horizontal 30.00 2 0", {"scroll "});
    EXPECT_EQ(lines, (std::vector<std::string>{"scroll vertical -15.00 -1 0", "scroll horizontal 30.00 2 0"}));
    // A trackpad's phased scroll: the pixels as they are, from a finger.
    send(R"({"t":"scroll","dy":-12,"p":1})");
    // With p set, the −12 pixels arrive unchanged in magnitude as 12.00, with no discrete steps,
    // and the last field turns from 0 to 1.
    EXPECT_EQ(linesUntil("scroll vertical 12.00 0 1", {"scroll "}),
              (std::vector<std::string>{"scroll vertical 12.00 0 1"}));
}

} // namespace

namespace {

// Clipboard tests need wl-copy and wl-paste from wl-clipboard, which act as outside witnesses on
// the same sway.
class ClipboardOnSway : public ::testing::Test {
protected:
    std::unique_ptr<WlDesktop> desktop;

    void SetUp() override {
        if (!haveSway() || !haveProgram("wl-copy")) GTEST_SKIP() << "sway or wl-clipboard is not installed";
        desktop = std::make_unique<WlDesktop>(1280, 720);
        ASSERT_TRUE(desktop->sway.running());
        ASSERT_TRUE(desktop->displays);
    }

    // Sends a command and waits until hostbridge has handled it.
    void command(const std::string& line) {
        // The trailing displays request serves as a marker: once its reply arrives, the earlier
        // line is taken as handled.
        desktop->bridge->send(line);
        desktop->bridge->send(R"({"t":"displays"})");
        ASSERT_TRUE(desktop->bridge->waitFor("displays"));
    }

    // "clip" messages arriving within `seconds`.
    std::vector<std::string> clips(double seconds) {
        std::vector<std::string> texts;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
            auto f = desktop->bridge->read(left);
            if (!f) break;
            if (f->isMessage("clip")) texts.push_back(f->json()["s"]);
        }
        return texts;
    }

    // Runs wl_clip_offer with the given arguments. Readiness is checked non-fatally, so the
    // program is returned even if "ready" never came. The tests keep it in a variable until they
    // end.
    std::unique_ptr<ChildProgram> offer(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {std::string(TEST_TOOLS_DIR) + "/wl_clip_offer"};
        argv.insert(argv.end(), args.begin(), args.end());
        auto program = std::make_unique<ChildProgram>(argv, desktop->sway.clientEnv());
        EXPECT_TRUE(program->waitForLine("ready"));
        return program;
    }
};

TEST_F(ClipboardOnSway, TextCopiedElsewhereArrivesOnceAndOursPastesElsewhere) {
    command(R"({"t":"clipwatch","on":true})");
    // Output is discarded so that sway.run returns without wl-copy's streams attached.
    desktop->sway.run("wl-copy 'copied on the desktop ✓' >/dev/null 2>&1");
    // Exactly one clip is expected, so a duplicate of the same text fails too.
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"copied on the desktop ✓"});

    command(nlohmann::json{{"t", "clip"}, {"s", "from the phone"}}.dump());
    EXPECT_EQ(desktop->sway.run("wl-paste -n"), "from the phone");
    std::string large;
    // Builds text until it reaches at least 300 × 1024 = 307200 bytes.
    for (int i = 0; large.size() < 300 * 1024; ++i) large += "line " + std::to_string(i) + " of a long text\n";
    command(nlohmann::json{{"t", "clip"}, {"s", large}}.dump());
    std::string got = desktop->sway.run("wl-paste -n");
    EXPECT_EQ(got.size(), large.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both large strings. The size check
    // above gives the readable figure.
    EXPECT_TRUE(got == large);
    // What came from the phone is not sent back to it.
    EXPECT_TRUE(clips(1.0).empty());
}

// A clip with only an image/png type must produce no clip message, and a text copy made afterwards
// must still arrive.
TEST_F(ClipboardOnSway, ACopiedPictureSendsNothing) {
    command(R"({"t":"clipwatch","on":true})");
    // mkstemp creates the file with a unique name. The descriptor is closed at once because the
    // file is rewritten through an ofstream.
    char pattern[] = "/tmp/hbtest-wlclip-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    // Eight header bytes followed by 64 zero bytes, offered below as image/png.
    std::ofstream(pattern, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(64, '\0');
    desktop->sway.run("wl-copy -t image/png < " + std::string(pattern) + " >/dev/null 2>&1");
    std::remove(pattern);
    EXPECT_TRUE(clips(1.5).empty());
    desktop->sway.run("wl-copy 'text after the picture' >/dev/null 2>&1");
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"text after the picture"});
}

TEST_F(ClipboardOnSway, AnOfferMarkedSecretIsNotSent) {
    command(R"({"t":"clipwatch","on":true})");
    // Held until the end of the test, like the plain offer.
    auto secret = offer({"--secret", "hunter2"});
    EXPECT_TRUE(clips(1.5).empty());
    // The same offer without the mark is read, and takes the clipboard over.
    auto plain = offer({"visible"});
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"visible"});
}

} // namespace

namespace {

// One sway output as reported by get_outputs. An inactive output keeps a zero rectangle and scale
// 1.
struct SwayOutput {
    std::string name;
    bool active = false;
    int x = 0, y = 0, w = 0, h = 0; // layout rectangle
    double scale = 1;
    // The defaulted comparison includes the double scale exactly, so expected scales are written
    // as whole numbers.
    bool operator==(const SwayOutput&) const = default;
    // Used by gtest to print outputs in failure messages.
    friend void PrintTo(const SwayOutput& o, std::ostream* os) {
        *os << o.name << (o.active ? " on " : " off ") << o.x << "," << o.y << " " << o.w << "x" << o.h << " @"
            << o.scale;
    }
};

std::vector<SwayOutput> swayOutputs(const Sway& sway) {
    std::vector<SwayOutput> list;
    // Parsed without exceptions: malformed output becomes a discarded value, which is not an
    // array, so the function returns an empty list.
    auto outputs = nlohmann::json::parse(sway.msg("-t get_outputs -r"), nullptr, false);
    if (!outputs.is_array()) return list;
    for (auto& o : outputs) {
        SwayOutput out{o["name"], o["active"]};
        if (out.active) {
            out.x = o["rect"]["x"], out.y = o["rect"]["y"], out.w = o["rect"]["width"], out.h = o["rect"]["height"];
            // Falls back to 1 when an active output reports no scale.
            out.scale = o.value("scale", 1.0);
        }
        list.push_back(out);
    }
    return list;
}

// The odd request of 1195x835 comes back as 1194x834. With retina false, pw and ph equal w and h.
// "side":"left" puts the new output at x = −1194, beside the home output.
TEST(FitOnSway, ExactFitMakesAnOutputOfThatSizeThatCaptureSeesAndSwitchesItOffAfter) {
    WlDesktop d(1600, 900);
    NEED_SWAY(d.sway);
    d.bridge->send(R"({"t":"fit","aspect":1.43,"vw":1195,"vh":835,"exact":true,"extend":true,"side":"left",)"
                   R"("retina":false})");
    auto fitted = d.bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, nlohmann::json({{"t", "fitted"}, {"w", 1194}, {"h", 834}, {"pw", 1194}, {"ph", 834},
                                       {"hz", 60}, {"on", true}, {"exact", true}, {"extend", true}}));
    // Left of the home output, which stays at the origin (sway's layout takes negative positions).
    auto seen = swayOutputs(d.sway);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (SwayOutput{"HEADLESS-1", true, 0, 0, 1600, 900, 1}));
    EXPECT_EQ(seen[1], (SwayOutput{"HEADLESS-2", true, -1194, 0, 1194, 834, 1}));

    // Capture moves to the new output, and the pictures have its size.
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1920,"fps":30})");
    auto screen = d.bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1194);
    EXPECT_EQ((*screen)["h"], 834);
    VideoDecoder decoder(false);
    auto first = d.bridge->waitFrame([](const Frame& f) { return f.type == 'V'; });
    ASSERT_TRUE(first);
    auto picture = decoder.decode(first->payload.data() + 2, first->payload.size() - 2);
    ASSERT_TRUE(picture) << decoder.error;
    EXPECT_EQ(picture->width, 1194);
    EXPECT_EQ(picture->height, 834);
    // A stream message without "on" stops the stream before the fit is undone.
    d.bridge->send(R"({"t":"stream"})");

    // Undone: the home output is where it was and alone in the list. sway 1.7 can
    // neither remove nor switch off a headless output: the made one is parked, tiny
    // and apart.
    d.bridge->send(R"({"t":"fit","aspect":0})");
    // The parked output is expected at x = 1600 + 1024 = 2624 with a size of 32x32, away from the
    // home output.
    fitted = d.bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["exact"], false);
    EXPECT_EQ((*fitted)["w"], 1600);
    d.bridge->send(R"({"t":"displays"})");
    auto list = d.bridge->waitFor("displays");
    ASSERT_TRUE(list);
    ASSERT_EQ((*list)["list"].size(), 1u);
    EXPECT_EQ((*list)["list"][0]["w"], 1600);
    seen = swayOutputs(d.sway);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (SwayOutput{"HEADLESS-1", true, 0, 0, 1600, 900, 1}));
    EXPECT_EQ(seen[1], (SwayOutput{"HEADLESS-2", true, 1600 + 1024, 0, 32, 32, 1}));

    // The next process leaves the parked output out and uses it again.
    d.bridge->closeInput();
    d.bridge->wait();
    Env env;
    for (auto& [k, v] : d.sway.clientEnv()) env[k] = v;
    env["HOSTBRIDGE_BACKEND"] = "wlroots";
    // The second process starts with the same variables, including the forced back-end.
    BridgeProcess next(env);
    list = next.waitFor("displays");
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["list"].size(), 1u);
    next.send(R"({"t":"fit","aspect":1.43,"vw":1024,"vh":768,"exact":true,"extend":true,"retina":false})");
    fitted = next.waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["exact"], true);
    seen = swayOutputs(d.sway);
    // Still two outputs: the new fit reuses HEADLESS-2 instead of adding a third.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "HEADLESS-2");
    EXPECT_EQ(seen[1].w, 1024);
    EXPECT_EQ(seen[1].h, 768);
}

namespace {

// sway's workspaces: name, output and how many windows each holds (the witnesses' windows).
struct SwayWorkspace {
    std::string name;
    std::string output;
    int windows = 0;
    bool focused = false;
};

// Top-level tree nodes are outputs and their children are workspaces. Windows are counted with an
// explicit stack over nodes and floating_nodes, and only nodes whose app_id is a string count.
// Focus is taken from get_workspaces, matched by workspace name.
std::vector<SwayWorkspace> swayWorkspaces(const Sway& sway) {
    std::vector<SwayWorkspace> out;
    auto tree = nlohmann::json::parse(sway.msg("-t get_tree -r"), nullptr, false);
    auto workspaces = nlohmann::json::parse(sway.msg("-t get_workspaces -r"), nullptr, false);
    for (auto& output : tree.value("nodes", nlohmann::json::array()))
        for (auto& ws : output.value("nodes", nlohmann::json::array())) {
            if (ws.value("type", "") != "workspace") continue;
            SwayWorkspace w{ws.value("name", ""), output.value("name", "")};
            std::vector<nlohmann::json> pending{ws};
            while (!pending.empty()) {
                auto node = pending.back();
                pending.pop_back();
                if (node.value("app_id", nlohmann::json()).is_string()) ++w.windows;
                for (const char* list : {"nodes", "floating_nodes"})
                    for (auto& child : node.value(list, nlohmann::json::array())) pending.push_back(child);
            }
            for (auto& listed : workspaces)
                if (listed.value("name", "") == w.name) w.focused = listed.value("focused", false);
            out.push_back(w);
        }
    return out;
}

// One bracketed entry per workspace, used only in failure messages.
std::string describe(const std::vector<SwayWorkspace>& list) {
    std::string text;
    for (auto& w : list)
        text += " [" + w.name + " on " + w.output + ", " + std::to_string(w.windows) + " windows" +
                (w.focused ? ", focused]" : "]");
    return text;
}

} // namespace

// sway 1.7 keeps a parked output in its layout, and every output there holds a workspace:
// the user's workspace and windows come home, and the one left there is out of their way.
TEST(FitOnSway, AParkedOutputKeepsNoneOfTheUsersWorkspacesAndTakesNoNewWindows) {
    // The user's focused workspace, with one window, sits on the virtual output. After the undo,
    // it must be on HEADLESS-1 with its window and the focus, and the parked output keeps only an
    // empty, unfocused "HEADLESS-2 (off)".
    WlDesktop d(1600, 900);
    NEED_SWAY(d.sway);
    d.bridge->send(R"({"t":"fit","aspect":1.43,"vw":1024,"vh":768,"exact":true,"extend":true,"retina":false})");
    ASSERT_TRUE(d.bridge->waitFor("fitted", 8));
    // The user works on the virtual output: a window there, the focus there.
    d.sway.msg("focus output HEADLESS-2");
    auto there = startWitness(d.sway);
    ASSERT_TRUE(there->waitForLine("ready"));
    auto before = swayWorkspaces(d.sway);
    std::string virtualWorkspace;
    for (auto& w : before)
        if (w.output == "HEADLESS-2" && w.windows == 1 && w.focused) virtualWorkspace = w.name;
    ASSERT_FALSE(virtualWorkspace.empty()) << describe(before);

    d.bridge->send(R"({"t":"fit","aspect":0})");
    ASSERT_TRUE(d.bridge->waitFor("fitted", 8));
    // Index 1 is the made output, as in the fit tests above.
    ASSERT_EQ(swayOutputs(d.sway)[1], (SwayOutput{"HEADLESS-2", true, 1600 + 1024, 0, 32, 32, 1}));
    auto after = swayWorkspaces(d.sway);
    bool homeWithItsWindow = false;
    for (auto& w : after) {
        if (w.output == "HEADLESS-2") {
            EXPECT_EQ(w.name, "HEADLESS-2 (off)") << describe(after);
            EXPECT_EQ(w.windows, 0) << describe(after);
            EXPECT_FALSE(w.focused) << describe(after);
        }
        homeWithItsWindow = homeWithItsWindow ||
                            (w.name == virtualWorkspace && w.output == "HEADLESS-1" && w.windows == 1 && w.focused);
    }
    EXPECT_TRUE(homeWithItsWindow) << describe(after);
    // A new window opens where the user is.
    auto next = startWitness(d.sway);
    ASSERT_TRUE(next->waitForLine("ready"));
    // The second witness must not land on the parked output.
    for (auto& w : swayWorkspaces(d.sway))
        if (w.output == "HEADLESS-2") EXPECT_EQ(w.windows, 0) << describe(swayWorkspaces(d.sway));

    // Used again (by the next process: one makes one), the output shows a numbered
    // workspace of its own.
    d.bridge->closeInput();
    d.bridge->wait();
    Env env;
    for (auto& [k, v] : d.sway.clientEnv()) env[k] = v;
    env["HOSTBRIDGE_BACKEND"] = "wlroots";
    // A new process stands for the next session. After its fit, the reused output's workspace must
    // no longer be the "(off)" one.
    BridgeProcess bridge(env);
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"fit","aspect":1.43,"vw":1024,"vh":768,"exact":true,"extend":true,"retina":false})");
    ASSERT_TRUE(bridge.waitFor("fitted", 8));
    ASSERT_EQ(swayOutputs(d.sway)[1].w, 1024);
    auto again = swayWorkspaces(d.sway);
    for (auto& w : again)
        if (w.output == "HEADLESS-2") {
            EXPECT_NE(w.name, "HEADLESS-2 (off)") << describe(again);
            // Cast to unsigned char because isdigit on a negative char value is undefined.
            EXPECT_TRUE(!w.name.empty() && std::isdigit(static_cast<unsigned char>(w.name[0]))) << describe(again);
        }
}

TEST(FitOnSway, HighDensityExactFitTakesTwiceThePixelsAtScaleTwo) {
    WlDesktop d(1600, 900);
    NEED_SWAY(d.sway);
    // Without "retina", the test expects device pixels of twice the logical size (2388 × 1668 for
    // 1194 × 834) and an output scale of 2 placed right of the home output at x = 1600.
    d.bridge->send(R"({"t":"fit","aspect":1.43,"vw":1194,"vh":834,"exact":true,"extend":true,"side":"right"})");
    auto fitted = d.bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["w"], 1194);
    EXPECT_EQ((*fitted)["pw"], 2388);
    EXPECT_EQ((*fitted)["ph"], 1668);
    auto seen = swayOutputs(d.sway);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (SwayOutput{"HEADLESS-2", true, 1600, 0, 1194, 834, 2}));
}

// A phone at 3x gets its own pixels, and sway renders the output at its scale.
TEST(FitOnSway, AnExtraScreenTakesTheDevicesPixelsAndScale) {
    WlDesktop d(1600, 900);
    NEED_SWAY(d.sway);
    // 390 × 3 = 1170 and 844 × 3 = 2532: the mode takes the device's pixels while sway's layout
    // keeps the logical 390 × 844.
    d.bridge->send(R"({"t":"fit","aspect":0.462,"vw":390,"vh":844,"exact":true,"extend":true,"side":"right","retina":true,"scale":3})");
    auto fitted = d.bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["w"], 390);
    EXPECT_EQ((*fitted)["pw"], 1170);
    EXPECT_EQ((*fitted)["ph"], 2532);
    auto seen = swayOutputs(d.sway);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (SwayOutput{"HEADLESS-2", true, 1600, 0, 390, 844, 3}));
    auto outputs = nlohmann::json::parse(d.sway.msg("-t get_outputs -r"), nullptr, false);
    ASSERT_TRUE(outputs.is_array() && outputs.size() == 2u);
    EXPECT_EQ(outputs[1]["current_mode"]["width"], 1170);
    EXPECT_EQ(outputs[1]["current_mode"]["height"], 2532);
}

} // namespace

// The curtain request must fail with code "curtain" on a headless output. The displays round trip
// afterwards shows the process still answers once the curtain is turned off.
TEST(CurtainOnSway, AHeadlessOutputWithoutGammaIsReportedNotClaimedDark) {
    WlDesktop d(1280, 720);
    NEED_SWAY(d.sway);
    d.bridge->send(R"({"t":"curtain","on":true})");
    auto error = d.bridge->waitFor("error", 5);
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["code"], "curtain");
    d.bridge->send(R"({"t":"curtain"})");
    d.bridge->send(R"({"t":"displays"})");
    EXPECT_TRUE(d.bridge->waitFor("displays"));
}

TEST(AppsOnSway, RunningWindowsAreListedByTheirEntryAndQuitClosesThem) {
    if (!haveSway()) GTEST_SKIP() << "sway is not installed";
    char pattern[] = "/tmp/hbtest-wlapps-XXXXXX";
    // The Remove guard is declared before sway and hostbridge, so it is destroyed after them. The
    // directory is deleted on every exit path, fatal assertions included.
    std::string dir = mkdtemp(pattern);
    struct Remove {
        std::string dir;
        ~Remove() { std::filesystem::remove_all(dir); }
    } remove{dir};
    std::filesystem::create_directories(dir + "/applications");
    // A desktop entry whose Exec points at the witness lets hostbridge match the running window to
    // "wl_witness.desktop".
    std::ofstream(dir + "/applications/wl_witness.desktop")
        << "[Desktop Entry]\nType=Application\nName=Wayland Witness\nExec=" << TEST_TOOLS_DIR << "/wl_witness\n";

    Sway sway(1280, 720);
    NEED_SWAY(sway);
    auto witness = startWitness(sway);
    ASSERT_TRUE(witness->waitForLine("ready"));
    Env env;
    for (auto& [k, v] : sway.clientEnv()) env[k] = v;
    env["HOSTBRIDGE_BACKEND"] = "wlroots";
    env["XDG_DATA_HOME"] = dir;
    // XDG_DATA_DIRS points at a directory that is never created, so under the XDG lookup only the
    // entry written above can be listed.
    env["XDG_DATA_DIRS"] = dir + "/none";
    BridgeProcess bridge(env);
    // Empty when no apps reply came or the witness's entry is not in the list. Otherwise it holds
    // the entry's running flag.
    auto running = [&]() -> std::optional<bool> {
        bridge.send(R"({"t":"apps"})");
        auto apps = bridge.waitFor("apps");
        if (!apps) return std::nullopt;
        for (auto& e : (*apps)["list"])
            if (e["id"] == "wl_witness.desktop") return e["running"].get<bool>();
        return std::nullopt;
    };
    EXPECT_EQ(running(), std::optional<bool>(true));
    // Hidden: sway has no minimised windows; its scratchpad holds the window instead.
    bridge.send(R"({"t":"hide","id":"wl_witness.desktop"})");
    // The apps round trip is a marker that the hide was handled before sway's tree is read.
    bridge.send(R"({"t":"apps"})");
    ASSERT_TRUE(bridge.waitFor("apps"));
    auto tree = nlohmann::json::parse(sway.msg("-t get_tree -r"));
    bool inScratchpad = false;
    for (auto& output : tree["nodes"])
        for (auto& workspace : output["nodes"])
            if (workspace["name"] == "__i3_scratch")
                for (auto& window : workspace["floating_nodes"]) inScratchpad |= window["app_id"] == "wl_witness";
    EXPECT_TRUE(inScratchpad) << tree.dump();
    bridge.send(R"({"t":"quit","id":"wl_witness.desktop"})");
    // Polls for at most 100 × 20 ms = 2 s.
    for (int i = 0; i < 100 && witness->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(witness->running()) << "the window was not asked to close";
    // Not kept anywhere: once closed it leaves the list.
    EXPECT_EQ(running(), std::nullopt);
}

TEST(WlrootsChoice, ACompositorNamedByWaylandDisplayIsUsedWithoutBeingForced) {
    Sway sway(1280, 720);
    NEED_SWAY(sway);
    Env env;
    for (auto& [k, v] : sway.clientEnv()) env[k] = v;
    // With the back-end left unset, choosing wlroots rests on WAYLAND_DISPLAY from sway's client
    // environment.
    env["HOSTBRIDGE_BACKEND"] = std::nullopt;
    BridgeProcess bridge(env);
    auto displays = bridge.waitFor("displays");
    ASSERT_TRUE(displays);
    ASSERT_EQ((*displays)["list"].size(), 1u);
    // Only output management names the output so.
    EXPECT_EQ((*displays)["list"][0]["name"], "HEADLESS-1");
    EXPECT_EQ((*displays)["list"][0]["w"], 1280);
}

TEST(WlrootsChoice, AForcedWlrootsBackEndThatCannotStartSaysWhyAndEndsWith69) {
    struct Case {
        std::string waylandDisplay;
        std::string reason;
    };
    // One case names a socket path that does not exist; the other sets WAYLAND_DISPLAY to an empty
    // string.
    const Case cases[] = {
        {"/nonexistent/wayland-9", "hostbridge: cannot reach the Wayland compositor \"/nonexistent/wayland-9\""},
        {"", "hostbridge: WAYLAND_DISPLAY names no Wayland compositor"},
    };
    for (const Case& c : cases) {
        // echo supplies one line of input and then end of file. Because 2>&1 comes before
        // >/dev/null, standard error goes into the pipe and standard output is discarded. timeout
        // bounds the run; if it had to kill the program, the status would differ from the one
        // expected below.
        std::string command = "echo | env -u DISPLAY WAYLAND_DISPLAY='" + c.waylandDisplay +
                              "' HOSTBRIDGE_BACKEND=wlroots timeout 10 '" HOSTBRIDGE_PATH "' 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        // pclose returns a wait status, decoded with WIFEXITED and WEXITSTATUS.
        int status = pclose(pipe);
        EXPECT_EQ(out, c.reason + "\n");
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 69) << c.waylandDisplay;
    }
}

// Streams at 60 fps and drains 0.8 s of frames first, then probes. The reported "cap" must be
// positive and "out" no earlier than it. A second probe with white false must be answered too.
TEST(ProbeOnSway, AFlipOfTheSquareIsCapturedAndReportedOnce) {
    WlDesktop d(1280, 720);
    NEED_SWAY(d.sway);
    auto witness = startWitness(d.sway);
    ASSERT_TRUE(witness->waitForLine("ready"));
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1280,"fps":60})");
    ASSERT_TRUE(d.bridge->waitFor("screen"));
    d.videoFor(0.8);
    d.bridge->send(R"({"t":"probe","white":true})");
    auto probed = d.bridge->waitFor("probed", 3);
    ASSERT_TRUE(probed);
    EXPECT_GT((*probed)["cap"].get<double>(), 0);
    EXPECT_GE((*probed)["out"].get<double>(), (*probed)["cap"].get<double>());
    d.bridge->send(R"({"t":"probe","white":false})");
    EXPECT_TRUE(d.bridge->waitFor("probed", 3));
}

TEST(WlrootsChoice, ACompositorThatGoesAwayMidStreamEndsTheProcessWith69AndOneLine) {
    char pattern[] = "/tmp/hbtest-sway-loss-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::filesystem::path dir = pattern;
    // Declared before d and bridge, so the directory is removed only after both are gone.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};
    auto d = std::make_unique<WlDesktop>(1280, 720, Env{}, (dir / "errors").string());
    NEED_SWAY(d->sway);
    d->bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":640,"fps":30})");
    ASSERT_TRUE(d->bridge->waitFrame([](const Frame& f) { return f.type == 'V'; }, 20)) << "no picture came";
    // Moving the bridge out leaves WlDesktop's destructor nothing to close, so resetting d stops
    // only sway while hostbridge keeps running.
    auto bridge = std::move(d->bridge);
    d.reset(); // stops sway
    // Returns an empty optional if hostbridge has not exited within 2 s.
    auto status = bridge->wait(2);
    ASSERT_TRUE(status) << "hostbridge still runs 2 s after sway ended";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 69);
    std::ifstream in(dir / "errors");
    std::string errors{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The whole error file must be this single line, so any extra output fails the test.
    EXPECT_EQ(errors, "hostbridge: the Wayland compositor went away\n");
}

// Drives the display classes in process against sway's socket. Displays are tracked on a hand-run
// loop, modes and the configurator read from them, and a configuration is begun, changed and
// completed, then checked in both sway and the tracked bounds.
TEST(ModesOnSway, AConfigurationChangesTheModeAndPlaceOfAnOutputAndTellsOfIt) {
    Sway sway(1600, 900);
    NEED_SWAY(sway);
    std::string error;
    auto connection = hb::WaylandConnection::open(sway.socket(), error);
    ASSERT_TRUE(connection) << error;
    hb::ManualLoop loop;
    hb::WlrootsDisplays displays(*connection, loop.main());
    hb::WlrootsDisplayModes modes(displays);
    hb::WlrootsDisplayConfigurator configurator(*connection, displays);
    int changes = 0;
    // Counts reconfiguration callbacks. They are read only after loop.runReady() below, since the
    // test drives the loop by hand.
    displays.onReconfiguration([&](hb::DisplayID, uint32_t) { ++changes; });
    hb::DisplayID main = displays.mainDisplay();
    ASSERT_NE(main, 0u);
    auto current = modes.currentMode(main);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->pixelWidth, 1600);

    // A size the output does not list is asked for as a custom mode.
    hb::DisplayMode wanted;
    // 1280x800 is not among the output's listed modes.
    wanted.width = wanted.pixelWidth = 1280;
    wanted.height = wanted.pixelHeight = 800;
    wanted.refresh = 60;
    auto configuration = configurator.begin();
    ASSERT_TRUE(configuration);
    ASSERT_TRUE(configuration->setMode(main, wanted));
    ASSERT_TRUE(configuration->setOrigin(main, 100, 50));
    ASSERT_TRUE(configuration->complete());
    EXPECT_EQ(swayOutputs(sway)[0], (SwayOutput{"HEADLESS-1", true, 100, 50, 1280, 800, 1}));
    // The tracked bounds already show the new origin and size right after complete(), before the
    // loop has run.
    EXPECT_EQ(displays.bounds(main), (hb::Rect{100, 50, 1280, 800}));
    loop.runReady();
    EXPECT_GE(changes, 1);

    // Mirroring has no counterpart.
    configuration = configurator.begin();
    // Asking this output to mirror another is refused, and mirroring to 0 is accepted. The
    // configuration begun here is never completed.
    EXPECT_FALSE(configuration->setMirror(main, hb::displayIdOf("HEADLESS-2")));
    EXPECT_TRUE(configuration->setMirror(main, 0));
}

// sway lays outputs out in logical pixels: those are the points of lists, "screen" and
// the pointer, as on GNOME's logical layout; pictures stay in device pixels.
TEST(ScalesOnSway, SizesPointerAndScreenAreInLogicalPixelsAtEveryScale) {
    if (!haveSway()) GTEST_SKIP() << "sway is not installed";
    // Each scale gets its own sway with a one-line configuration. Logical sizes are 1920 / 1.5 =
    // 1280 by 720 and 1920 / 2 = 960 by 540.
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Sway sway(1920, 1080, "output HEADLESS-1 scale " + std::to_string(scale));
        ASSERT_TRUE(sway.running()) << "sway did not come up";
        const double pw = 1920 / scale, ph = 1080 / scale;
        Env env;
        for (auto& [k, v] : sway.clientEnv()) env[k] = v;
        env["HOSTBRIDGE_BACKEND"] = "wlroots";
        env["OSTRANE_DEBUG"] = std::nullopt;
        BridgeProcess bridge(env);
        auto list = bridge.waitFor("displays", 10);
        ASSERT_TRUE(list);
        EXPECT_EQ((*list)["list"][0]["w"], pw);
        EXPECT_EQ((*list)["list"][0]["h"], ph);

        auto witness = startWitness(sway);
        ASSERT_TRUE(witness->waitForLine("ready"));
        for (auto [fx, fy] : {std::pair{0.333, 0.222}, std::pair{0.9, 0.95}}) {
            char move[96];
            std::snprintf(move, sizeof move, R"({"t":"moveTo","x":%g,"y":%g})", fx, fy);
            bridge.send(move);
            // Targets follow the same size − 1 rule as moveTo. At scale 1.5, 0.333 × 1279 ≈ 425.9,
            // and a landing within 1 pixel counts.
            double wx = fx * (pw - 1), wy = fy * (ph - 1);
            bool landed = false;
            std::vector<std::string> seen;
            // Motion lines before the target are recorded and skipped. The loop ends on a hit or
            // after 10 s without a motion line.
            while (!landed) {
                auto line = witness->waitForLine("motion ", 10);
                if (!line) break;
                seen.push_back(*line);
                double x = 0, y = 0;
                landed = std::sscanf(line->c_str(), "motion %lf %lf", &x, &y) == 2 && std::abs(x - wx) <= 1 &&
                         std::abs(y - wy) <= 1;
            }
            EXPECT_TRUE(landed) << fx << "," << fy << " should land near " << wx << " " << wy << "; the witness said "
                                << ::testing::PrintToString(seen);
        }

        bridge.send(R"({"t":"stream","on":true,"codec":"jpeg","w":1920,"fps":10})");
        auto screen = bridge.waitFor("screen", 10);
        ASSERT_TRUE(screen);
        // The stream's w and h stay in device pixels, 1920x1080, at every scale, while pw and ph
        // carry the logical size.
        EXPECT_EQ((*screen)["w"], 1920);
        EXPECT_EQ((*screen)["h"], 1080);
        EXPECT_EQ((*screen)["pw"], pw);
        EXPECT_EQ((*screen)["ph"], ph);
        bridge.closeInput();
        // Each iteration waits for hostbridge to end before its sway goes out of scope.
        bridge.wait(10);
    }
}
