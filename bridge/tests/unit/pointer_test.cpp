// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/display_list.h"
#include "input/pointer.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_event_sink.h"
#include "runtime/commands.h"
#include "runtime/manual_loop.h"
#include "runtime/no_operations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hb {
namespace {

class PointerTest : public ::testing::Test {
protected:
    ManualLoop loop;
    SimDisplays displays;
    SimEventSink sink;
    Pointer pointer{sink, displays, loop.clock()};

    void SetUp() override {
        // Main display, and a smaller one to its right.
        SimDisplays::Display right;
        right.id = 2;
        right.bounds = {1920, 0, 1280, 800};
        displays.displays.push_back(right);
    }

    const InputEvent& last() { return sink.events.back(); }
};

TEST_F(PointerTest, ClampKeepsMovesOnTheDisplayTheyStartedOn) {
    struct Case {
        Point to, from, expected;
    };
    const Case cases[] = {
        {{100, 100}, {50, 50}, {100, 100}},         // inside
        {{2000, 100}, {1900, 100}, {2000, 100}},    // into the neighbour: not clamped
        {{1919.5, 1079.5}, {0, 0}, {1919.5, 1079.5}},
        {{3200, 10}, {3100, 10}, {3199, 10}},       // the right edge is outside
        {{-50, 500}, {10, 500}, {0, 500}},
        {{100, 2000}, {100, 1000}, {100, 1079}},
        {{2000, 900}, {2000, 700}, {2000, 799}},    // below the neighbour, which held the pointer
        {{2500, -40}, {2500, 10}, {2500, 0}},
        {{6000, -10}, {5000, 5000}, {1919, 0}},     // started outside every display: the main one
    };
    for (const Case& c : cases) {
        Point got = pointer.clamp(c.to, c.from);
        EXPECT_EQ(got, c.expected) << "to " << c.to.x << "," << c.to.y << " from " << c.from.x << "," << c.from.y;
    }
}

TEST_F(PointerTest, MovesCarryRoundedDeltasAndRememberTheirOwnPoint) {
    sink.position = {5, 5};
    pointer.moveMouse({300, 200}, 2.5, -2.5);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(last().type, eventtype::mouseMoved);
    EXPECT_EQ(last().location, (Point{300, 200}));
    EXPECT_EQ(last().field(eventfield::deltaX), 3);
    EXPECT_EQ(last().field(eventfield::deltaY), -3);
    EXPECT_EQ(last().flags, 0u);
    EXPECT_TRUE(last().withSource);

    sink.position = {1, 1}; // the system has not caught up yet
    loop.advance(0.04);
    EXPECT_TRUE(pointer.movedJustNow());
    EXPECT_EQ(pointer.pointerNow(), (Point{300, 200}));
    loop.advance(0.02);
    EXPECT_FALSE(pointer.movedJustNow());
    EXPECT_EQ(pointer.pointerNow(), (Point{1, 1}));

    // An event that cannot be made leaves the own point alone.
    sink.refuse.insert(eventtype::mouseMoved);
    pointer.moveMouse({900, 900}, 0, 0);
    EXPECT_EQ(pointer.ownPoint(), (Point{300, 200}));
    EXPECT_FALSE(pointer.movedJustNow());
}

TEST_F(PointerTest, CountsClicksByButtonPlaceAndInterval) {
    struct Press {
        const char* button;
        Point at;
        double after; // seconds since the previous press
        bool single;
        int count;
    };
    const Press presses[] = {
        {"left", {100, 100}, 1, false, 1},   {"left", {100, 100}, 0.1, false, 2},
        {"left", {103, 104}, 0.1, false, 3}, {"left", {100, 100}, 0.1, false, 3}, // never above 3
        {"left", {108, 100}, 0.1, false, 1}, // 8 points away
        {"left", {110, 100}, 0.1, false, 2}, {"right", {110, 100}, 0.1, false, 1},
        {"right", {110, 100}, 0.6, false, 1}, // slower than the interval
        {"right", {110, 100}, 0.1, true, 1},  // "n": 1 forces a single click...
        {"right", {110, 100}, 0.1, false, 2}, // ...but still counts as the last press
        {"Left", {110, 100}, 0.1, false, 1},  // names are not normalised
        {"middle", {110, 100}, 0.1, false, 1}, {"middle", {110, 100}, 0.1, false, 2},
    };
    for (const Press& p : presses) {
        loop.advance(p.after);
        sink.position = p.at;
        size_t before = sink.events.size();
        pointer.mouseButton(p.button, true, p.single, {});
        pointer.mouseButton(p.button, false, false, {});
        ASSERT_EQ(sink.events.size(), before + 2);
        const InputEvent& down = sink.events[before];
        const InputEvent& up = sink.events[before + 1];
        bool right = std::string(p.button) == "right";
        bool middle = std::string(p.button) == "middle";
        EXPECT_EQ(down.type, right ? eventtype::rightMouseDown : middle ? eventtype::otherMouseDown : eventtype::leftMouseDown);
        EXPECT_EQ(up.type, right ? eventtype::rightMouseUp : middle ? eventtype::otherMouseUp : eventtype::leftMouseUp);
        EXPECT_EQ(down.button, right ? 1 : middle ? 2 : 0);
        EXPECT_EQ(down.location, p.at);
        EXPECT_EQ(down.field(eventfield::clickState), p.count) << p.button << " at " << p.at.x;
        EXPECT_EQ(up.field(eventfield::clickState), p.count) << "a release carries its press's count";
    }
}

TEST_F(PointerTest, DragsCarryThePressModifiersUntilTheRelease) {
    sink.position = {50, 50};
    pointer.mouseButton("left", true, false, {"shift", "cmd", "Shift", "meta"});
    const uint64_t mods = eventflag::shift | eventflag::command;
    EXPECT_EQ(last().flags, mods);
    EXPECT_TRUE(pointer.leftDown());
    pointer.moveMouse({60, 60}, 10, 10);
    EXPECT_EQ(last().type, eventtype::leftMouseDragged);
    EXPECT_EQ(last().button, 0);
    EXPECT_EQ(last().flags, mods);
    pointer.mouseButton("left", false, false, {"alt"});
    EXPECT_EQ(last().type, eventtype::leftMouseUp);
    EXPECT_EQ(last().flags, mods);
    EXPECT_FALSE(pointer.leftDown());
    pointer.moveMouse({70, 70}, 10, 10);
    EXPECT_EQ(last().type, eventtype::mouseMoved);
    EXPECT_EQ(last().flags, 0u);

    pointer.mouseButton("right", true, false, {"ctrl"});
    pointer.moveMouse({80, 80}, 10, 10);
    EXPECT_EQ(last().type, eventtype::rightMouseDragged);
    EXPECT_EQ(last().button, 1);
    EXPECT_EQ(last().flags, eventflag::control);
    pointer.mouseButton("right", false, false, {});
    pointer.moveMouse({90, 90}, 10, 10);
    EXPECT_EQ(last().type, eventtype::mouseMoved);

    pointer.mouseButton("middle", true, false, {"alt"});
    pointer.moveMouse({95, 95}, 5, 5);
    EXPECT_EQ(last().type, eventtype::otherMouseDragged);
    EXPECT_EQ(last().button, 2);
    EXPECT_EQ(last().flags, eventflag::alternate);
    EXPECT_EQ(sink.position, (Point{95, 95}));
    pointer.mouseButton("middle", false, false, {});
    EXPECT_FALSE(pointer.middleDown());
}

TEST_F(PointerTest, ReleaseButtonsLetsGoOfLeftThenRightAndOfNothingElse) {
    pointer.releaseButtons();
    EXPECT_TRUE(sink.events.empty());
    pointer.mouseButton("middle", true, false, {});
    pointer.mouseButton("right", true, false, {});
    pointer.mouseButton("left", true, false, {});
    sink.events.clear();
    pointer.releaseButtons();
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].type, eventtype::leftMouseUp);
    EXPECT_EQ(sink.events[1].type, eventtype::rightMouseUp);
    EXPECT_EQ(sink.events[2].type, eventtype::otherMouseUp);
    EXPECT_FALSE(pointer.leftDown());
    EXPECT_FALSE(pointer.rightDown());
    EXPECT_FALSE(pointer.middleDown());

    // A press whose event cannot be made does not count as held.
    sink.refuse.insert(eventtype::leftMouseDown);
    pointer.mouseButton("left", true, false, {});
    EXPECT_FALSE(pointer.leftDown());
}

TEST_F(PointerTest, ScrollsWithAndWithoutPhases) {
    // Plain wheel: one event, rounded, no continuous flag.
    pointer.scroll(0.4, -2.5, 0, 0);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(last().type, eventtype::scrollWheel);
    EXPECT_EQ(last().wheel1, -3);
    EXPECT_EQ(last().wheel2, 0);
    EXPECT_TRUE(last().fields.empty());

    // Momentum only: continuous, no gesture.
    sink.events.clear();
    pointer.scroll(3, 4, 0, 2);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(last().field(eventfield::scrollContinuous), 1);
    EXPECT_EQ(last().field(eventfield::scrollPhase), 0);
    EXPECT_EQ(last().field(eventfield::momentumPhase), 2);

    // A phase: continuous event, then the gesture with negative zero for the still axis.
    sink.events.clear();
    pointer.scroll(0, 7.5, 1, 0);
    ASSERT_EQ(sink.events.size(), 2u);
    const InputEvent& wheel = sink.events[0];
    EXPECT_EQ(wheel.wheel1, 8);
    EXPECT_EQ(wheel.field(eventfield::scrollPhase), 1);
    const InputEvent& gesture = sink.events[1];
    EXPECT_EQ(gesture.type, eventtype::gesture);
    EXPECT_FALSE(gesture.withSource);
    EXPECT_EQ(gesture.field(eventfield::type), eventtype::gesture);
    EXPECT_EQ(gesture.field(eventfield::gestureHidType), 6);
    EXPECT_EQ(gesture.field(eventfield::gesturePhase), 1);
    EXPECT_EQ(gesture.doubleField(eventfield::gestureScrollX), 0.0);
    EXPECT_TRUE(std::signbit(gesture.doubleField(eventfield::gestureScrollX)));
    EXPECT_DOUBLE_EQ(gesture.doubleField(eventfield::gestureScrollY), 7.5 * 1.67);

    // No wheel event, no gesture either.
    sink.events.clear();
    sink.refuse.insert(eventtype::scrollWheel);
    pointer.scroll(0, 7.5, 1, 0);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(PointerTest, GesturesCarryTheirKindValueAndPhase) {
    pointer.magnify(0.5, 2);
    pointer.rotate(-45, 0);
    pointer.smartZoom();
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].field(eventfield::gestureHidType), 8);
    EXPECT_EQ(sink.events[0].doubleField(eventfield::zoomValue), 0.5);
    EXPECT_EQ(sink.events[0].field(eventfield::gesturePhase), 2);
    EXPECT_EQ(sink.events[1].field(eventfield::gestureHidType), 5);
    EXPECT_EQ(sink.events[1].doubleField(eventfield::rotationValue), -45);
    EXPECT_EQ(sink.events[1].fields.count(eventfield::gesturePhase), 0u);
    EXPECT_EQ(sink.events[2].field(eventfield::gestureHidType), 22);
    EXPECT_EQ(sink.events[2].fields.size(), 2u); // type and kind only
}

TEST_F(PointerTest, DockActionsNotifyTheShellOrFallBackForMissionControlOnly) {
    for (const char* name : {"mission", "appexpose", "desktop", "apps", "launchpad", ""}) pointer.dock(name);
    EXPECT_EQ(sink.dockNotes, (std::vector<std::string>{"com.apple.expose.awake", "com.apple.expose.front.awake",
                                                         "com.apple.showdesktop.awake", "com.apple.launchpad.toggle"}));
    sink.dockNotes.clear();
    sink.dockAvailable = false;
    for (const char* name : {"apps", "desktop", "nothing", "mission"}) pointer.dock(name);
    EXPECT_TRUE(sink.dockNotes.empty());
    EXPECT_EQ(sink.opened, (std::vector<std::string>{"/System/Applications/Mission Control.app"}));
}

// The command layer's move arithmetic reaching the real pointer and display list.
TEST_F(PointerTest, MoveCommandsLandWhereTheyShould) {
    struct Recorder final : Emitter {
        void emit(uint8_t, Bytes) override {}
    } out;
    SharedState state;
    NoOperations none;
    DisplayList list(displays, state, out, loop.main());
    Operations ops{pointer, none, none, none, none, list, none, none, none, none, none};
    Commands commands(ops, state, loop.main());

    sink.position = {2000, 500};
    commands.handle({{"t", "move"}, {"dx", 1e9}, {"dy", -1}});
    EXPECT_EQ(last().location, (Point{3199, 499}));
    EXPECT_EQ(last().field(eventfield::deltaX), 100000);

    state.viewDisplay = 2;
    commands.handle({{"t", "moveTo"}, {"x", 1}, {"y", 1}});
    EXPECT_EQ(last().location, (Point{1920 + 1279, 799}));
    commands.handle({{"t", "moveTo"}, {"x", -3}, {"y", 0.5}});
    EXPECT_EQ(last().location, (Point{1920, 399.5}));
    EXPECT_EQ(last().field(eventfield::deltaX), 0);
}

} // namespace
} // namespace hb
