// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/display_list.h"
#include "displays/fit_state.h"
#include "displays/virtual_screen_view.h"
#include "platform/display_configuration.h"
#include "platform/display_modes.h"
#include "platform/displays.h"
#include "platform/environment.h"
#include "platform/virtual_displays.h"
#include "runtime/clock.h"
#include "runtime/lifecycle.h"
#include "runtime/operations.h"
#include "runtime/queue.h"
#include "runtime/shared_state.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hb {

// The platform facilities the virtual screen works with.
struct VirtualScreenPlatform {
    DisplayServices& displays;
    DisplayModes& modes;
    DisplayConfigurator& configurator;
    VirtualDisplays& factory;
};

// The one virtual display a process may make for a device: made in the device's size,
// mirrored onto the home display or placed beside it, checked, repaired when the
// system undoes the mirror, and taken back on remove(). Once removed, a process
// cannot make another: asking for one ends it with status 75 so that a fresh process
// can. Main thread only.
class VirtualScreen final : public VirtualScreenView {
public:
    using Done = std::function<void(bool)>;

    VirtualScreen(VirtualScreenPlatform platform, DisplayList& list, SharedState& shared, FitState& fit,
                  Lifecycle& lifecycle, Queue& main, const Clock& clock, const Environment& env);

    // Wired after construction: the streamer is made later in start-up order.
    void setStream(StreamControl* stream) { stream_ = stream; }

    // Set by the fit before make().
    bool extend = false;
    std::string side = "right"; // "left", "above", "below"; anything else is right
    // A high-density screen's pixels per point where the system takes a scale of our
    // choosing (else 2).
    int density = 2;
    bool oneScreen = false;     // when mirroring, every physical display mirrors it

    // Makes, changes or confirms the virtual display for W x H points. `done` runs once
    // on the main thread, at once or after the settling steps (about 1.7 s); never when
    // a later make or remove overtakes this request.
    void make(int width, int height, bool retina, Done done);
    // Whether make() accepts W x H points at this density: at least 640 x 400 points where
    // the system asks that (`large`), else 320 x 240 (a phone's size in points), and at most
    // 7680 x 4800 pixels.
    static bool sizeFits(int width, int height, bool retina, bool large = true, int density = 2);
    // Whether a point of its screens can be several pixels (X11: no, a pixel is a point).
    bool scales() { return platform_.factory.has(VirtualDisplays::Feature::backingScale); }
    // Whether its screens must be at least 640 x 400 points.
    bool largeOnly() { return scales() && platform_.factory.has(VirtualDisplays::Feature::largeOnly); }
    static constexpr int minWidth = 640, minHeight = 400, maxPixelsWide = 7680, maxPixelsHigh = 4800;
    static constexpr int minUnscaledWidth = 320, minUnscaledHeight = 240;
    // Takes the virtual display away and puts the arrangement back.
    void remove();
    // Re-establishes a mirror that the system undid; at most three times a minute.
    void repairIfNeeded() override;

    DisplayID id() const override { return id_; }
    int pixelWidth() const override { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    int refresh() const override { return refresh_; }
    bool exists() const { return display_ != nullptr; }
    const std::string& key() const { return key_; }
    DisplayID mirrored() const { return mirrored_; }
    bool usedUp() const { return usedUp_; }

    // The online displays without the virtual one and without any display of vendor 7290.
    std::vector<DisplayID> realDisplays();
    // Makes the home display (with oneScreen every physical display) mirror `virtualId`.
    bool mirror(DisplayID home, DisplayID virtualId);

private:
    std::string requestKey(int width, int height, bool retina, DisplayID home) const;
    DisplayID homeDisplay();
    std::unique_ptr<VirtualDisplay> create();
    // `scale`: the pixels per point asked for, then those given.
    bool apply(VirtualDisplay& display, int width, int height, int hz, int& scale);
    DisplayID number(VirtualDisplay* display) const { return display ? display->displayID() : 0; }
    void select(DisplayID id, int points, int pixels);
    bool place(DisplayID home, DisplayID id, int width, int height);
    bool placeBeside(DisplayID home, DisplayID id, int width, int height);
    bool arrangedRight(DisplayID home, DisplayID id, bool everyMirror);
    bool inMirrorSet(DisplayID id);
    bool isReal(DisplayID id);
    void putBack(DisplayConfiguration& configuration);
    int refreshFor(DisplayID home);
    void restartCapture();

    VirtualScreenPlatform platform_;
    DisplayList& list_;
    SharedState& shared_;
    FitState& fit_;
    Lifecycle& lifecycle_;
    Queue& main_;
    const Clock& clock_;
    int64_t serial_;
    StreamControl* stream_ = nullptr;

    std::unique_ptr<VirtualDisplay> display_;
    DisplayID id_ = 0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    int refresh_ = 60;
    std::string key_;
    DisplayID mirrored_ = 0;
    uint64_t generation_ = 0;
    bool usedUp_ = false;
    std::map<DisplayID, Rect> home_;
    std::map<DisplayID, DisplayID> mirrorsBefore_;
    std::vector<double> repairs_;
};

} // namespace hb
