// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/display_list.h"
#include "platform/sim/sim_desktop.h"
#include "runtime/manual_loop.h"
#include "services/focus_watcher.h"
#include "support/recording_operations.h"

#include <gtest/gtest.h>

#include <mutex>

namespace hb {
namespace {

// Keeps only the JSON message frames sent to it and drops every other frame type, so tests compare
// parsed messages rather than bytes; the mutex lets emit and take run on different threads.
class Recorder final : public Emitter {
public:
    void emit(uint8_t type, Bytes payload) override {
        std::lock_guard lock(mutex_);
        // The payload is parsed as one JSON value per frame; a frame that is not valid JSON would
        // throw here and fail the test.
        if (type == frame::message) messages_.push_back(Json::parse(payload.begin(), payload.end()));
    }
    std::vector<Json> take() {
        std::lock_guard lock(mutex_);
        // Hands back everything recorded so far and leaves the list empty, so each check in a test
        // sees only the messages sent since the previous take.
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Json> messages_;
};

// The pointer position is all the watcher reads of the pointer.
using PointerAt = hbtest::RecordingOperations;

using Element = SimAccessibility::Element;

// A focus queue that runs nothing until the test says so: a slow accessibility service.
class HeldQueue final : public Queue {
public:
    // Jobs posted here wait in the list until runAll, which lets a test hold focus queries as if
    // the accessibility service had not answered yet.
    void async(Job job) override { jobs.push_back(std::move(job)); }
    void sync(Job job) override { job(); }
    // The delay is ignored: a delayed job is held exactly like an immediate one, and the returned
    // timer is empty.
    Timer after(double, Job job) override {
        async(std::move(job));
        return {};
    }
    // Repeating jobs are dropped and never run.
    Timer every(double, Job) override { return {}; }
    bool isCurrent() const override { return false; }
    // The list is swapped out before running, so jobs posted while these run wait for the next
    // runAll instead of running in this pass.
    void runAll() {
        auto now = std::exchange(jobs, {});
        for (auto& j : now) j();
    }
    std::vector<Job> jobs;
};

// A 1920 x 1080 target display at the origin; fields 30 points tall.
class FocusWatcherTest : public ::testing::Test {
protected:
    // Members are built in declaration order, not initialiser order: loop, desktop, state and out
    // exist before displays and watcher use them. The pointer is attached only after the watcher
    // is built.
    FocusWatcherTest()
        : desktop(makeSimDesktopWith(loop.runtime())),
          displays(*desktop->displays, state, out, loop.main()),
          watcher(loop.runtime(), *desktop->accessibility, *desktop->permissions, displays, out) {
        watcher.attach(&pointer);
    }

    SimAccessibility& ax() { return *desktop->simAccessibility; }
    // Builds an element whose frame is 400 by 30 at x 100 from top downwards; with caretBottom the
    // selection is a 1-point-wide, 20-tall caret ending there, so caretBottom 432 gives Rect{150,
    // 412, 1, 20}.
    static Element field(AccessibleRole role, double top, std::optional<double> caretBottom = std::nullopt) {
        Element e{role, std::nullopt, Rect{100, top, 400, 30}};
        if (caretBottom) e.selection = Rect{150, *caretBottom - 20, 1, 20};
        return e;
    }
    // The default 0.3 seconds is one poll of the watcher in these tests: 1.5 seconds is five
    // ticks.
    std::vector<Json> tick(double seconds = 0.3) {
        loop.advance(seconds);
        return out.take();
    }

    ManualLoop loop;
    std::unique_ptr<SimDesktop> desktop;
    SharedState state;
    Recorder out;
    DisplayList displays;
    PointerAt pointer;
    FocusWatcher watcher;
};

// The secure text role gives "secure", the four text-like roles give "text", and any other role or
// an unreadable role gives the empty kind.
TEST(FocusKinds, RolesMapToKinds) {
    struct Case {
        std::optional<AccessibleRole> role;
        const char* kind;
    };
    for (auto c : std::vector<Case>{{AccessibleRole::secureTextField, "secure"},
                                    {AccessibleRole::textField, "text"},
                                    {AccessibleRole::textArea, "text"},
                                    {AccessibleRole::comboBox, "text"},
                                    {AccessibleRole::searchField, "text"},
                                    {AccessibleRole::other, ""},
                                    {std::nullopt, ""}})
        EXPECT_EQ(FocusWatcher::kindOf(c.role), c.kind);
}

TEST(FocusKinds, MessageKeyRoundsTheLineToFortieths) {
    EXPECT_EQ(FocusWatcher::messageKey("text", 0.425), "text|17");
    EXPECT_EQ(FocusWatcher::messageKey("text", 16.5 / 40), "text|17"); // halves away from zero
    EXPECT_EQ(FocusWatcher::messageKey("text", 16.49 / 40), "text|16");
    EXPECT_EQ(FocusWatcher::messageKey("secure", 1.0), "secure|40");
    EXPECT_EQ(FocusWatcher::messageKey("text", std::nullopt), "text");
    EXPECT_EQ(FocusWatcher::messageKey("", std::nullopt), "");
}

// Worked cases against a 1000-tall display at the origin: caret bottom 480 + 20 = 500 gives 0.5; a
// flat caret falls back to the frame, 100 + 40 = 140 gives 0.14; a 90-tall field uses its bottom
// 190; a 300-tall field uses 100 + 60 = 160. A display starting at y 1000 maps caret bottom 1500
// to 0.5. A caret beside the display horizontally, or above it, gives no line.
TEST(FocusKinds, CaretLineFromSelectionOrFrame) {
    Rect display{0, 0, 1000, 1000};
    Rect below{0, 1000, 1000, 500};
    struct Case {
        const char* what;
        std::optional<Rect> selection, frame;
        Rect display;
        std::optional<double> y;
    };
    for (auto c : std::vector<Case>{
             {"caret bottom", Rect{0, 480, 2, 20}, Rect{0, 0, 10, 10}, display, 0.5},
             {"flat caret falls back to frame", Rect{0, 480, 2, 0}, Rect{0, 100, 50, 40}, display, 0.14},
             {"short field: its bottom", std::nullopt, Rect{0, 100, 50, 90}, display, 0.19},
             {"tall field: 60 below its top", std::nullopt, Rect{0, 100, 50, 300}, display, 0.16},
             {"nothing readable", std::nullopt, std::nullopt, display, std::nullopt},
             {"zero-height frame", std::nullopt, Rect{0, 100, 50, 0}, display, std::nullopt},
             {"display without height", Rect{0, 480, 2, 20}, std::nullopt, Rect{0, 0, 1000, 0}, std::nullopt},
             {"caret above the display", Rect{0, 700, 2, 20}, std::nullopt, below, std::nullopt},
             {"caret on the display to the right", Rect{1200, 480, 2, 20}, std::nullopt, display, std::nullopt},
             {"display not at the origin", Rect{0, 1480, 2, 20}, std::nullopt, Rect{0, 1000, 800, 1000}, 0.5},
         }) {
        auto y = FocusWatcher::lineIn(c.selection, c.frame, c.display);
        // Presence is checked first, so a case that should have no line reports its name instead
        // of reading an empty optional.
        ASSERT_EQ(y.has_value(), c.y.has_value()) << c.what;
        if (y) {
            EXPECT_NEAR(*y, *c.y, 1e-9) << c.what;
        }
    }
}

// The first check runs as soon as watching starts, without waiting for a tick. The caret at 432 of
// 1080 is 16 fortieths, 440 is still 16.3, and 480 is 17.8, which rounds to 18. Only that last
// change gives a new key, and it is sent with raise false because the field is the same.
TEST_F(FocusWatcherTest, NewFieldRaisesOnceThenTicksStayQuiet) {
    ax().focus("search", field(AccessibleRole::searchField, 400, 432));
    watcher.watch(true);
    loop.runReady();
    auto first = out.take();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["t"], "focus");
    EXPECT_EQ(first[0]["k"], "text");
    EXPECT_EQ(first[0]["click"], false);
    EXPECT_EQ(first[0]["raise"], true);
    EXPECT_NEAR(first[0]["y"].get<double>(), 432.0 / 1080, 1e-9);

    EXPECT_TRUE(tick(1.5).empty()); // five ticks, same field, same line
    int queried = ax().focusQueries();
    // Six or more queries means the first check plus one per tick: the ticks keep asking even when
    // there is nothing to send.
    EXPECT_GE(queried, 6);

    // A small move stays within the same fortieth of the display.
    ax().update("search", field(AccessibleRole::searchField, 400, 440));
    EXPECT_TRUE(tick().empty());

    // Typing moves the caret down a line of more than 1/40 of the display.
    ax().update("search", field(AccessibleRole::searchField, 400, 480));
    auto moved = tick();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]["raise"], false);
    EXPECT_NEAR(moved[0]["y"].get<double>(), 480.0 / 1080, 1e-9);
}

// Focus goes from a text field to a new secure field, which raises; then to a button, which gives
// the empty kind and no y; then back to the password field, which counts as new again.
TEST_F(FocusWatcherTest, FocusMovesToPasswordThenToAButton) {
    ax().focus("name", field(AccessibleRole::textField, 100, 125));
    watcher.watch(true);
    loop.runReady();
    ASSERT_EQ(out.take().size(), 1u);

    ax().focus("password", field(AccessibleRole::secureTextField, 150, 175));
    auto secure = tick();
    ASSERT_EQ(secure.size(), 1u);
    EXPECT_EQ(secure[0]["k"], "secure");
    EXPECT_EQ(secure[0]["raise"], true);

    ax().focus("ok", Element{AccessibleRole::other, std::nullopt, Rect{100, 200, 80, 30}});
    EXPECT_TRUE(tick().empty()); // said once it has lasted 0.3 s
    // The button's message comes on the second tick, with raise and click both false.
    auto button = tick();
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0]["k"], "");
    EXPECT_EQ(button[0]["raise"], false);
    EXPECT_EQ(button[0]["click"], false);
    EXPECT_FALSE(button[0].contains("y"));
    EXPECT_TRUE(tick(1.2).empty());

    // Back to the same field as before: it is new again, since a button came in between.
    ax().focus("password", field(AccessibleRole::secureTextField, 150, 175));
    auto back = tick();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["raise"], true);
}

// Each click triggers two checks, at 0.12 and 0.4 seconds after it (0.119 + 0.001, then + 0.28).
// Each check sends click true even though the field has not changed. Raise is true only if the
// pointer lies in the frame 100..500 × 100..130 grown by 8 points: (95, 135) is 5 outside on two
// sides, (300, 150) is 20 below. The second of the last assertions shows that later ticks do not
// repeat the message.
TEST_F(FocusWatcherTest, ClicksRecheckTwiceAndRaiseOnlyInsideTheField) {
    ax().focus("name", field(AccessibleRole::textField, 100, 125)); // frame 100,100 400x30
    watcher.watch(true);
    loop.runReady();
    out.take();

    struct Case {
        const char* what;
        Point at;
        bool raise;
    };
    for (auto c : std::vector<Case>{{"inside", {300, 115}, true},
                                    {"within the 8-point margin", {95, 135}, true},
                                    {"20 points outside", {300, 150}, false}}) {
        pointer.pointer = c.at;
        watcher.afterClick();
        loop.advance(0.119);
        EXPECT_TRUE(out.take().empty()) << c.what;
        loop.advance(0.001);
        auto first = out.take();
        loop.advance(0.28);
        auto second = out.take();
        ASSERT_EQ(first.size(), 1u) << c.what;
        ASSERT_EQ(second.size(), 1u) << c.what;
        for (auto& m : {first[0], second[0]}) {
            EXPECT_EQ(m["click"], true) << c.what;
            EXPECT_EQ(m["raise"], c.raise) << c.what;
            EXPECT_EQ(m["k"], "text") << c.what;
        }
        loop.advance(1.0);
        EXPECT_TRUE(out.take().empty()) << c.what;
    }
}

// The element has a caret but no frame; with no frame to test the pointer against, both click
// checks raise even with the pointer far away. Half a second covers both checks.
TEST_F(FocusWatcherTest, ClickOnAFieldWithoutReadableFrameRaises) {
    ax().focus("odd", Element{AccessibleRole::textArea, Rect{10, 500, 1, 20}, std::nullopt});
    watcher.watch(true);
    loop.runReady();
    out.take();
    pointer.pointer = {1500, 900};
    watcher.afterClick();
    auto messages = tick(0.5);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]["raise"], true);
    EXPECT_EQ(messages[1]["raise"], true);
}

// Before watch(true) a click starts no check at all, so the accessibility service is never asked.
TEST_F(FocusWatcherTest, ClicksWhileNotWatchingDoNothing) {
    ax().focus("name", field(AccessibleRole::textField, 100, 125));
    watcher.afterClick();
    loop.advance(1.0);
    EXPECT_TRUE(out.take().empty());
    EXPECT_EQ(ax().focusQueries(), 0);
}

// Without accessibility trust the watcher sends one "nothing focused" message over five ticks,
// never queries, and never asks the permission service to prompt.
TEST_F(FocusWatcherTest, WithoutPermissionReportsNothingFocusedOnce) {
    desktop->simPermissions->trusted = false;
    ax().focus("name", field(AccessibleRole::textField, 100, 125));
    watcher.watch(true);
    auto messages = tick(1.5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Json{{"t", "focus"}, {"k", ""}, {"click", false}, {"raise", false}}));
    EXPECT_EQ(ax().focusQueries(), 0);
    EXPECT_EQ(desktop->simPermissions->prompts, 0);
}

// While the service is silent, checks send nothing, not even "nothing focused". The first answer
// after that is a new field and raises.
TEST_F(FocusWatcherTest, QueriesThatCouldNotAskTellNothing) {
    ax().focus("name", field(AccessibleRole::textField, 100, 125));
    ax().silent = true;
    watcher.watch(true);
    EXPECT_TRUE(tick(0.9).empty());
    ax().silent = false;
    auto back = tick();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]["k"], "text");
    EXPECT_EQ(back[0]["raise"], true);

    // Time-outs while a field has the focus: no "nothing focused", and the same field
    // afterwards is not new.
    ax().silent = true;
    EXPECT_TRUE(tick(1.5).empty());
    ax().silent = false;
    EXPECT_TRUE(tick(0.9).empty());

    // A role that cannot be read is not "no field" either.
    ax().focus("name", Element{std::nullopt, std::nullopt, Rect{100, 100, 400, 30}});
    EXPECT_TRUE(tick(1.5).empty());
}

TEST_F(FocusWatcherTest, OneMoveBetweenFieldsGivesOneMessage) {
    struct Case {
        const char* what;
        int unfocusedQueries; // checks that find nothing focused on the way
        bool click;
    };
    for (Case c : {Case{"a poll in between", 1, false}, Case{"a click check and a poll in between", 2, true}}) {
        SCOPED_TRACE(c.what);
        ax().focus("name", field(AccessibleRole::textField, 100, 125));
        watcher.watch(true);
        loop.runReady();
        ASSERT_EQ(out.take().size(), 1u);
        ax().moveFocusVia(c.unfocusedQueries, "street", field(AccessibleRole::textField, 150, 175));
        if (c.click) {
            pointer.pointer = {300, 165};
            watcher.afterClick();
        }
        auto messages = tick(1.5);
        ASSERT_EQ(messages.size(), 1u) << messages;
        EXPECT_EQ(messages[0]["k"], "text");
        EXPECT_EQ(messages[0]["raise"], true);
        EXPECT_EQ(messages[0]["click"], c.click);
        EXPECT_NEAR(messages[0]["y"].get<double>(), 175.0 / 1080, 1e-9);
        watcher.watch(false);
    }
}

// The second display sits to the right of the 1920-wide target at the origin. The caret at x 2000
// is off the target, so the message has no y. Once display 2 is viewed it becomes the target:
// caret bottom 380 + 20 = 400 of its 800 height gives 0.5. Raise stays false because it is the
// same field.
TEST_F(FocusWatcherTest, CaretOnAnotherDisplayHasNoY) {
    SimDisplays::Display right;
    right.id = 2;
    right.bounds = Rect{1920, 0, 1280, 800};
    desktop->simDisplays->displays.push_back(right);
    ax().focus("far", Element{AccessibleRole::textField, Rect{2000, 300, 1, 20}, Rect{1950, 290, 300, 40}});
    watcher.watch(true);
    auto messages = tick(0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["k"], "text");
    EXPECT_FALSE(messages[0].contains("y"));

    // Viewing that display makes it the target: now the line is known.
    state.viewDisplay = 2;
    ax().update("far", Element{AccessibleRole::textField, Rect{2000, 380, 1, 20}, Rect{1950, 290, 300, 40}});
    auto viewed = tick();
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_NEAR(viewed[0]["y"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(viewed[0]["raise"], false);
}

// The check started by the first watch(true) is dropped when watching stops, so nothing arrives.
// Restarting sends at once, with raise true, because the remembered field was cleared.
TEST_F(FocusWatcherTest, StoppingDropsChecksInFlightAndRestartingSendsAtOnce) {
    ax().focus("name", field(AccessibleRole::textField, 100, 125));
    watcher.watch(true);
    watcher.watch(false); // the first check is still on its way
    EXPECT_TRUE(tick(1.0).empty());

    watcher.watch(true);
    auto again = tick(0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["raise"], true); // the remembered field was forgotten
}

// Each distinct frontmost process is opened once; going back to 41 reuses it, so the log holds 41
// and 42 once each.
TEST_F(FocusWatcherTest, AsksEachFrontmostApplicationOnce) {
    ax().frontmost = 41;
    watcher.watch(true);
    tick(0.9);
    ax().frontmost = 42;
    tick(0.6);
    ax().frontmost = 41;
    tick(0.6);
    EXPECT_EQ(ax().openedProcesses(), (std::vector<int32_t>{41, 42}));
}

// Ticks are skipped while an earlier tick's query is still held, so ten ticks add only one job.
// Click checks are queued regardless. After the held jobs run, the next tick may queue again.
TEST(FocusWatcherSlow, TicksDoNotPileUpBehindASlowQuery) {
    ManualLoop loop;
    auto desktop = makeSimDesktopWith(loop.runtime());
    HeldQueue* focus = nullptr;
    // The runtime's queue factory ignores the name and hands out a HeldQueue, which the runtime
    // owns; focus keeps a raw pointer to the last queue made so the test can count and release
    // held jobs.
    Runtime runtime{loop.main(), loop.background(), loop.clock(), [&](const std::string&) {
                        auto q = std::make_unique<HeldQueue>();
                        focus = q.get();
                        return q;
                    }};
    SharedState state;
    Recorder out;
    DisplayList displays(*desktop->displays, state, out, loop.main());
    FocusWatcher watcher(runtime, *desktop->accessibility, *desktop->permissions, displays, out);
    PointerAt pointer;
    watcher.attach(&pointer);
    desktop->simAccessibility->focus("name", Element{AccessibleRole::textField, Rect{0, 100, 1, 20}, std::nullopt});

    watcher.watch(true);
    loop.advance(3.0); // ten ticks while the first queries hang
    EXPECT_EQ(focus->jobs.size(), 3u); // forget the field, the first check, one tick
    watcher.afterClick();
    loop.advance(0.5); // click checks are never held back
    EXPECT_EQ(focus->jobs.size(), 6u);

    focus->runAll();
    // The held jobs post their results to the main loop, and runReady delivers them as messages.
    loop.runReady();
    auto messages = out.take();
    ASSERT_EQ(messages.size(), 3u); // the first check, then both click checks
    EXPECT_EQ(messages[1]["click"], true);
    loop.advance(0.3); // the tick is free again
    EXPECT_EQ(focus->jobs.size(), 1u);
}

} // namespace
} // namespace hb
