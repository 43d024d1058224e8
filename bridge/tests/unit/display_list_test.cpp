// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/display_list.h"
#include "platform/sim/sim_displays.h"
#include "runtime/manual_loop.h"
#include "runtime/no_operations.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

struct RecordingEmitter final : Emitter {
    std::vector<Json> messages;
    // Frames that are not messages are ignored. Each message payload is parsed back into JSON.
    void emit(uint8_t type, Bytes payload) override {
        if (type == frame::message) messages.push_back(Json::parse(payload.begin(), payload.end()));
    }
};

struct FakeVirtualScreen final : VirtualScreenView {
    // 0 stands for no virtual screen in the cases below.
    DisplayID display = 0;
    int repairs = 0;
    DisplayID id() const override { return display; }
    int pixelWidth() const override { return 0; }
    int refresh() const override { return 60; }
    // The repair count shows whether a settled reconfiguration asked the virtual screen to repair
    // itself.
    void repairIfNeeded() override { ++repairs; }
};

struct CountingFit final : FitControl {
    int curtains = 0;
    void fit(const FitRequest&) override {}
    // The curtain count shows whether a reconfiguration re-applied the curtain.
    void applyCurtain() override { ++curtains; }
};

SimDisplays::Display display(DisplayID id, Rect bounds, std::optional<std::string> name = std::nullopt) {
    SimDisplays::Display d;
    d.id = id;
    d.bounds = bounds;
    d.screenName = std::move(name);
    return d;
}

class DisplayListTest : public ::testing::Test {
protected:
    ManualLoop loop;
    SimDisplays sim;
    SharedState state;
    RecordingEmitter out;
    FakeVirtualScreen virt;
    CountingFit fit;
    // The list is declared after the members it uses, so they exist when it is built.
    DisplayList list{sim, state, out, loop.main()};

    // The list is attached before each test so that it can reach the fake virtual screen and fit.
    void SetUp() override { list.attach(&virt, &fit); }

    Json lastList() {
        EXPECT_FALSE(out.messages.empty());
        // Returning an empty array keeps later indexing harmless after the expectation above has
        // already failed.
        if (out.messages.empty()) return Json::array();
        EXPECT_EQ(out.messages.back()["t"], "displays");
        return out.messages.back()["list"];
    }
};

TEST_F(DisplayListTest, ListsOnlineDisplaysWithNamesPositionsTruncatedSizesAndMain) {
    // 1512.5 x 982.9 is truncated to 1512 x 982. An unnamed display gets "Display N", where N is
    // its position in the list: id 9 is second and id 7 is third.
    sim.displays = {display(5, {0, 0, 1512.5, 982.9}, "Built-in"), display(9, {1512, 0, 1920, 1080}),
                    display(7, {0, 0, 1512.5, 982.9})};
    // A mirror is online but not active, and it is still listed.
    sim.find(7)->mirrors = 5; // a mirror: online, not active
    sim.find(7)->active = false;
    sim.main = 5;
    list.emitDisplays();
    Json expected = Json::parse(R"([
        {"id":5,"name":"Built-in","w":1512,"h":982,"main":true},
        {"id":9,"name":"Display 2","w":1920,"h":1080,"main":false},
        {"id":7,"name":"Display 3","w":1512,"h":982,"main":false}])");
    EXPECT_EQ(lastList(), expected);
}

TEST_F(DisplayListTest, HidesVirtualDisplaysAndMarksTheMirrorOfAMainVirtualScreenAsMain) {
    sim.displays = {display(1, {0, 0, 1920, 1080}, "Panel"), display(40, {0, 0, 1364, 1024}, "Virtual"),
                    display(41, {3000, 0, 800, 600}), display(2, {1920, 0, 1280, 800})};
    // Displays with virtualVendor are left out, whether current or not. Display 2 is then second
    // and is named "Display 2".
    sim.find(40)->vendor = virtualVendor;
    sim.find(41)->vendor = virtualVendor; // another of ours, not the current one
    // Display 1 mirrors the main virtual screen, so it is reported as main.
    sim.find(1)->mirrors = 40;
    sim.main = 40;
    virt.display = 40;
    list.emitDisplays();
    Json expected = Json::parse(R"([
        {"id":1,"name":"Panel","w":1920,"h":1080,"main":true},
        {"id":2,"name":"Display 2","w":1280,"h":800,"main":false}])");
    EXPECT_EQ(lastList(), expected);

    // The same mirror is not "main" while the virtual screen is not the main display.
    sim.main = 2;
    list.emitDisplays();
    EXPECT_EQ(lastList()[0]["main"], false);
    EXPECT_EQ(lastList()[1]["main"], true);
}

TEST_F(DisplayListTest, KeepsANameOnceSeen) {
    sim.displays = {display(1, {0, 0, 1920, 1080}, "Panel"), display(2, {1920, 0, 1280, 800}, "Studio")};
    list.emitDisplays();
    // The name seen earlier is kept by the list, and names() still returns it, once the screen
    // name is gone.
    sim.find(2)->screenName.reset(); // no longer a desktop screen
    sim.find(2)->active = false;
    list.emitDisplays();
    EXPECT_EQ(lastList()[1]["name"], "Studio");
    EXPECT_EQ(list.names().at(2), "Studio");
}

TEST_F(DisplayListTest, ChoosesTheTargetDisplay) {
    sim.displays = {display(1, {0, 0, 1920, 1080}), display(2, {1920, 0, 1280, 800}),
                    display(3, {0, 0, 800, 600})};
    sim.find(3)->online = false; // disconnected
    struct Case {
        DisplayID view;
        DisplayID virtualScreen;
        DisplayID chosen;
        DisplayID target;
    };
    // The chosen display is the view display if it is online, and otherwise display 1. So 0, the
    // offline 3 and the unknown 99 all give 1. The target is the virtual screen when one exists,
    // and otherwise the chosen display.
    for (Case c : {Case{0, 0, 1, 1}, Case{2, 0, 2, 2}, Case{3, 0, 1, 1}, Case{99, 0, 1, 1}, Case{2, 40, 2, 40},
                   Case{3, 40, 1, 40}}) {
        state.viewDisplay = c.view;
        virt.display = c.virtualScreen;
        EXPECT_EQ(list.chosenDisplay(), c.chosen) << "view " << c.view << " virtual " << c.virtualScreen;
        EXPECT_EQ(list.targetDisplay(), c.target) << "view " << c.view << " virtual " << c.virtualScreen;
    }
    virt.display = 0;
    state.viewDisplay = 2;
    // With no virtual screen, the target's bounds are those of the chosen display 2.
    EXPECT_EQ(list.targetBounds(), (Rect{1920, 0, 1280, 800}));
}

TEST_F(DisplayListTest, ABurstOfNotificationsGivesOneListASecondAfterTheLast) {
    list.watchReconfiguration();
    state.curtainOn = true;
    // Five notifications arrive 0.1 s apart, the last at 0.4 s.
    for (int i = 0; i < 5; ++i) {
        sim.notify(1, 0);
        loop.advance(0.1);
    }
    loop.advance(0.85); // 0.95 s after the last
    EXPECT_TRUE(out.messages.empty());
    // A new notification restarts the 1 s wait, so nothing has happened yet.
    EXPECT_EQ(virt.repairs, 0);
    loop.advance(0.1);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0]["t"], "displays");
    EXPECT_EQ(virt.repairs, 1);
    // One settle gives one list, one repair and, because the curtain is on, one curtain
    // application.
    EXPECT_EQ(fit.curtains, 1);
    loop.advance(5);
    // No further list comes, because a settle does not schedule another.
    EXPECT_EQ(out.messages.size(), 1u);
}

TEST_F(DisplayListTest, BeginConfigurationAloneDoesNothingAndNoCurtainWhenItIsOff) {
    list.watchReconfiguration();
    sim.notify(1, displayflag::beginConfiguration);
    // A notification carrying beginConfiguration is ignored even with other bits set.
    sim.notify(1, displayflag::beginConfiguration | 4);
    loop.advance(3);
    EXPECT_TRUE(out.messages.empty());

    // Flag 4 alone leads to a list after 1 s. The curtain is off, so it is not re-applied.
    sim.notify(1, 4);
    loop.advance(1.0);
    EXPECT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(fit.curtains, 0);
}

} // namespace
} // namespace hb
