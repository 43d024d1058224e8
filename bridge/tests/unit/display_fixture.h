// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole displays subsystem (home display 1 at 1512 x 982 points, 2x, 60 Hz) on the sim desktop and the manual loop: display list,
// virtual screen, fit and curtain, with recorders for what leaves it.

#include "displays/curtain.h"
#include "displays/display_fit.h"
#include "displays/display_list.h"
#include "displays/virtual_screen.h"
#include "platform/sim/sim_desktop.h"
#include "runtime/commands.h"
#include "runtime/lifecycle.h"
#include "runtime/manual_loop.h"
#include "runtime/no_operations.h"

#include "support/recording_emitter.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace hbtest {

using namespace hb;


// The order in which buttons were released and the process ended.
struct DisplayEndLog final : ProcessEnd, PointerControl {
    // The names of the calls, in the order they arrived.
    std::vector<std::string> log;
    void exit(int status) override { log.push_back("exit " + std::to_string(status)); }
    void dieOf(int signal) override { log.push_back("die " + std::to_string(signal)); }
    void releaseButtons() override { log.push_back("release"); }
    // The pointer operations do nothing, and clamp returns the point unchanged.
    Point pointerNow() override { return {}; }
    Point clamp(Point p, Point) override { return p; }
    void moveMouse(Point, double, double) override {}
    void mouseButton(const std::string&, bool, bool, const std::vector<std::string>&) override {}
    void scroll(double, double, int, int) override {}
    void magnify(double, int) override {}
    void rotate(double, int) override {}
    void smartZoom() override {}
    void dock(const std::string&) override {}
};

struct DisplayStreamCounter final : StreamControl {
    // hasLastArgs() returns this flag, which defaults to true, as if a stream had already been
    // started.
    bool lastArgs = true;
    int restarts = 0;
    void start(const StreamArgs&) override {}
    void stop(bool) override {}
    // Only restarts are counted. The tests read them to see when capture had to restart.
    void restart() override { ++restarts; }
    bool hasLastArgs() const override { return lastArgs; }
    void retune() override {}
    void requestKeyframe() override {}
    void setBitrate(int64_t) override {}
};

struct DisplayRig {
    // Members are built in declaration order, not in this list's order. loop is declared first so
    // that its runtime exists before desktop and lifecycle use it.
    explicit DisplayRig(std::map<std::string, std::string> env = {})
        : env_(std::move(env)),
          desktop(makeSimDesktopWith(loop.runtime())),
          sim(*desktop->simDisplays),
          lifecycle(loop.runtime(), ends),
          virtualScreen({*desktop->displays, *desktop->modes, *desktop->configurator, *desktop->virtualDisplays},
                        list, shared, fit, lifecycle, loop.main(), loop.clock(), env_),
          list(*desktop->displays, shared, out, loop.main()),
          curtain(*desktop->displays, *desktop->colorTransfer, *desktop->shields, shared, virtualScreen, out),
          fitting(*desktop->modes, *desktop->configurator, list, virtualScreen, curtain, fit, out, loop.clock()),
          ops{none, none, none, none, stream, list, fitting, none, none, none, none},
          commands(ops, shared, loop.main()) {
        // The wiring comes after construction because the objects refer to each other. The list is
        // given the virtual screen and fit to notify, and then starts hearing sim reconfiguration.
        lifecycle.setButtons(&ends);
        list.attach(&virtualScreen, &fitting);
        list.watchReconfiguration();
        virtualScreen.setStream(&stream);
        fitting.setStream(&stream);
        // Every rig starts with display 1 at 1512 x 982 points and no modes. Tests call home()
        // again to add modes.
        home(1512, 982);
    }
    // The virtual display goes while the display list that hears of it still exists.
    ~DisplayRig() { virtualScreen.remove(); }

    // Display 1 becomes `w` x `h` points at 2x and 60 Hz, offering `modes`.
    void home(double w, double h, std::vector<DisplayMode> modes = {}) {
        // Display 1 is taken to exist in the sim desktop, and its pointer is dereferenced without
        // a check.
        auto* d = sim.find(1);
        d->bounds = {0, 0, w, h};
        d->scale = 2;
        d->modes = std::move(modes);
    }
    SimDisplays::Display& addDisplay(DisplayID id, Rect bounds) {
        SimDisplays::Display d;
        d.id = id;
        d.bounds = bounds;
        // Displays added here get the screen name "Display <id>".
        d.screenName = "Display " + std::to_string(id);
        sim.displays.push_back(d);
        return sim.displays.back();
    }
    // make() with a recorder of its answers.
    std::vector<bool>& make(int w, int h, bool retina = true) {
        // answers is a std::list, so the address taken here stays valid when later make() calls
        // append more recorders.
        answers.emplace_back();
        auto* record = &answers.back();
        // Each call of the callback appends one success flag to this call's own recorder.
        virtualScreen.make(w, h, retina, [record](bool ok) { record->push_back(ok); });
        return *record;
    }
    void command(const Json& c) { commands.handle(c); }
    // Every JSON message sent, in order.
    std::vector<Json> sent() const {
        std::vector<Json> all;
        for (auto& f : out.frames())
            if (f.type == frame::message) all.push_back(f.json());
        return all;
    }

    ManualLoop loop;
    Environment env_;
    std::unique_ptr<SimDesktop> desktop;
    SimDisplays& sim;
    SharedState shared;
    RecordingEmitter out;
    DisplayEndLog ends;
    Lifecycle lifecycle;
    FitState fit;
    DisplayStreamCounter stream;
    NoOperations none;
    VirtualScreen virtualScreen;
    DisplayList list;
    Curtain curtain;
    DisplayFit fitting;
    Operations ops;
    Commands commands;
    std::list<std::vector<bool>> answers;
};

inline DisplayMode mode(double w, double h, double scale = 2, double hz = 60, uint64_t handle = 0) {
    // Pixel sizes are the points times the scale, truncated by the int conversion. Every mode is
    // marked usable for the desktop.
    return {w, h, int(w * scale), int(h * scale), hz, true, handle};
}

} // namespace hbtest
