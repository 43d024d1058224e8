// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/clipboard.h"

#include "platform/sim/sim_pasteboard.h"
#include "runtime/manual_loop.h"
#include "support/recording_emitter.h"

#include <gtest/gtest.h>

using namespace hb;

namespace {

Json clip(const std::string& s) { return {{"t", "clip"}, {"s", s}}; }

struct ClipboardTest : ::testing::Test {
    ManualLoop loop;
    SimPasteboard board;
    hbtest::RecordingEmitter out;
    std::unique_ptr<Clipboard> clipboard;

    ClipboardTest() {
        board.copy("there before");
        clipboard = std::make_unique<Clipboard>(board, out, loop.main());
    }
    void tick() { loop.advance(Clipboard::pollInterval); }
};

} // namespace

TEST_F(ClipboardTest, NewCopiesAreSentOnceEachWhileWatching) {
    clipboard->watch(true);
    tick();
    EXPECT_TRUE(out.frames().empty()); // what was there before is not news
    board.copy("hello");
    tick();
    board.copy("hello"); // the same text copied again
    tick();
    board.copy("world");
    tick();
    tick();
    EXPECT_EQ(out.messages("clip"), (std::vector<Json>{clip("hello"), clip("world")}));
}

TEST_F(ClipboardTest, PollsEveryFourTenthsOfASecond) {
    clipboard->watch(true);
    board.copy("a");
    loop.advance(0.39);
    EXPECT_TRUE(out.frames().empty());
    loop.advance(0.02);
    EXPECT_EQ(out.frames().size(), 1u);
}

TEST_F(ClipboardTest, ChangesThatAreNotSent) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {"concealed", "hunter2", {"public.utf8-plain-text", "org.nspasteboard.ConcealedType"}},
        {"transient", "hunter2", {"org.nspasteboard.TransientType", "public.utf8-plain-text"}},
        {"password manager hint", "hunter2", {"UTF8_STRING", "x-kde-passwordManagerHint"}},
        {"picture without text", std::nullopt, {"public.png"}},
        {"empty text", "", {"public.utf8-plain-text"}},
        {"one byte over the limit", std::string(200001, 'x'), {"public.utf8-plain-text"}},
        {"over the limit in UTF-8 bytes", [] {
             std::string s;
             for (int i = 0; i < 66667; ++i) s += "\xe2\x82\xac"; // 200001 bytes, 66667 characters
             return s;
         }(), {"public.utf8-plain-text"}},
    };
    for (const Case& c : cases) {
        ManualLoop loop;
        SimPasteboard board;
        hbtest::RecordingEmitter out;
        Clipboard clipboard(board, out, loop.main());
        clipboard.watch(true);
        board.copy(c.text, c.types);
        loop.advance(Clipboard::pollInterval);
        EXPECT_TRUE(out.frames().empty()) << c.name;
        // The change is consumed; a later ordinary copy goes out normally.
        board.copy("ordinary");
        loop.advance(Clipboard::pollInterval);
        EXPECT_EQ(out.messages("clip"), std::vector<Json>{clip("ordinary")}) << c.name;
    }
}

TEST_F(ClipboardTest, TextOfExactlyTheLimitIsSent) {
    clipboard->watch(true);
    std::string text(200000, 'y');
    board.copy(text);
    tick();
    EXPECT_EQ(out.messages("clip"), std::vector<Json>{clip(text)});
}

TEST_F(ClipboardTest, WrittenTextIsNotEchoedButALaterCopyIsSent) {
    clipboard->watch(true);
    clipboard->write("from the phone");
    EXPECT_EQ(board.contents, "from the phone");
    tick();
    EXPECT_TRUE(out.frames().empty());
    board.copy("from the desktop");
    tick();
    EXPECT_EQ(out.messages("clip"), std::vector<Json>{clip("from the desktop")});
}

TEST_F(ClipboardTest, WritingEmptyOrTheLastTextLeavesTheClipboardAlone) {
    clipboard->write("");
    EXPECT_EQ(board.writes, 0);
    EXPECT_EQ(board.contents, "there before");
    clipboard->write("once");
    clipboard->write("once");
    EXPECT_EQ(board.writes, 1);

    // A text that was just sent is not written back either.
    clipboard->watch(true);
    board.copy("sent");
    tick();
    clipboard->write("sent");
    EXPECT_EQ(board.writes, 1);
}

TEST_F(ClipboardTest, WatchingOffStopsAndOnForgetsCopiesMadeMeanwhile) {
    clipboard->watch(true);
    clipboard->watch(false);
    EXPECT_FALSE(clipboard->watching());
    board.copy("while off");
    loop.advance(2);
    EXPECT_TRUE(out.frames().empty());
    clipboard->watch(true);
    tick();
    EXPECT_TRUE(out.frames().empty());
    board.copy("after");
    tick();
    EXPECT_EQ(out.messages("clip"), std::vector<Json>{clip("after")});
}

TEST_F(ClipboardTest, WatchingTwiceKeepsOneTimer) {
    clipboard->watch(true);
    clipboard->watch(true);
    board.copy("x");
    size_t before = loop.pending();
    EXPECT_EQ(before, 1u);
    tick();
    EXPECT_EQ(out.frames().size(), 1u);
}
