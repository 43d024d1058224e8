// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/virtual_screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hb {

namespace {

constexpr uint32_t productNumber = 7291;

// "OSTRANE_SERIAL" as a decimal integer with an optional sign; 1 when absent or not a number.
int64_t serialNumber(const Environment& env) {
    auto text = env.get("OSTRANE_SERIAL");
    if (!text || text->empty()) return 1;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars takes a leading '-' but not '+', so a '+' is stepped over; "+" alone leaves first
    // == last and gives 1.
    if (*first == '+') ++first;
    int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Trailing characters, overflow or no digits all give 1, e.g. "12a".
    if (error != std::errc() || end != last || first == last) return 1;
    return value;
}

const char* flag(bool b) { return b ? "true" : "false"; }

} // namespace

VirtualScreen::VirtualScreen(VirtualScreenPlatform platform, DisplayList& list, SharedState& shared, FitState& fit,
                             Lifecycle& lifecycle, Queue& main, const Clock& clock, const Environment& env)
    : platform_(platform),
      list_(list),
      shared_(shared),
      fit_(fit),
      lifecycle_(lifecycle),
      main_(main),
      clock_(clock),
      serial_(serialNumber(env)) {}

// The key covers every input to the screen's size and placement, so make() with unchanged settings
// and home does nothing but confirm.
std::string VirtualScreen::requestKey(int width, int height, bool retina, DisplayID home) const {
    return std::to_string(width) + "x" + std::to_string(height) + "/" + flag(retina) + "/" + std::to_string(home) +
           "/" + flag(oneScreen) + "/" + flag(extend) + "/" + side + "/" + std::to_string(density);
}

// Order of preference: the viewed display if online and not this screen, then the display already
// mirrored, then the list's chosen display.
DisplayID VirtualScreen::homeDisplay() {
    DisplayID view = shared_.viewDisplay;
    // number() of an absent display is 0, so before a display exists any nonzero view passes this
    // test.
    if (view != 0 && view != number(display_.get())) {
        auto online = platform_.displays.onlineDisplays();
        if (std::find(online.begin(), online.end(), view) != online.end()) return view;
    }
    if (mirrored_ != 0) return mirrored_;
    return list_.chosenDisplay();
}

void VirtualScreen::make(int width, int height, bool retina, Done done) {
    // Without a backing scale twice the pixels would show everything at half size: the
    // screen is made in points, and the device scales the pictures up.
    if (retina && !scales()) retina = false;
    DisplayID home = homeDisplay();
    std::string key = requestKey(width, height, retina, home);
    if (key == key_ && id_ != 0) {
        done(true);
        return;
    }
    // apply() may lower this to 2 when the system takes no scale of our choosing.
    int scale = retina ? density : 1;
    if (!sizeFits(width, height, retina, largeOnly(), density)) {
        done(false);
        return;
    }
    // Leaving the process here never calls done.
    if (usedUp_) {
        lifecycle_.leave(75);
        return;
    }
    // A mirror held on a different home is not moved in place: the screen is taken back and the
    // process leaves.
    if (mirrored_ != 0 && mirrored_ != home) {
        remove();
        lifecycle_.leave(75);
        return;
    }
    // The display object is kept across makes; later makes only apply new settings to it.
    if (!display_) {
        display_ = create();
        if (!display_) {
            done(false);
            return;
        }
    }
    int hz = refreshFor(home);
    // A display with no ID after its settings counts as failed; remove() then also marks the
    // process used up.
    if (!apply(*display_, width, height, hz, scale) || number(display_.get()) == 0) {
        remove();
        done(false);
        return;
    }
    DisplayID n = number(display_.get());
    key_ = key;
    // generation_ rises on each make that gets this far and on each remove; both delayed steps
    // compare it, so an overtaken request stops without calling done.
    uint64_t g = ++generation_;
    // Stamped now and again on success, so stream supervision allows for both changes.
    fit_.modeChangedAt = clock_.now();
    // The system's own settling time before placing and checking, where it has one: a
    // turned device waits for no more than that.
    bool settles = platform_.factory.has(VirtualDisplays::Feature::settlesLater);
    // With settling: place after 1 s and check 0.7 s later; without it, 0.05 s each.
    double placeAfter = settles ? 1.0 : 0.05;
    double checkAfter = settles ? 0.7 : 0.05;

    main_.after(placeAfter, [this, g, home, n, width, height, scale, hz, checkAfter, done] {
        if (generation_ != g) return;
        if (!place(home, n, width, height)) {
            remove();
            done(false);
            return;
        }
        // Switches to the mode W points and W*scale pixels wide; select() does nothing when that
        // mode is already current.
        select(n, width, width * scale);
        main_.after(checkAfter, [this, g, home, n, width, height, scale, hz, done] {
            if (generation_ != g) return;
            // The first check is strict (with oneScreen every physical display must mirror) and
            // places once more on failure; the second only needs the home mirror, or for an
            // extended screen, being active outside any mirror set.
            if (!arrangedRight(home, n, true)) place(home, n, width, height);
            select(n, width, width * scale);
            if (!arrangedRight(home, n, false)) {
                remove();
                done(false);
                return;
            }
            id_ = n;
            // Only a mirrored screen records its home; an extended one leaves 0, which turns
            // repairIfNeeded() off.
            mirrored_ = extend ? 0 : home;
            pixelWidth_ = width * scale;
            pixelHeight_ = height * scale;
            refresh_ = hz;
            fit_.modeChangedAt = clock_.now();
            done(true);
        });
    });
}

// Example: 1280x800 at density 2 needs 2560x1600 pixels, within 7680x4800; 375x667 unscaled passes
// only when `large` is false.
bool VirtualScreen::sizeFits(int width, int height, bool retina, bool large, int density) {
    int scale = retina ? density : 1;
    int leastWidth = large ? minWidth : minUnscaledWidth;
    int leastHeight = large ? minHeight : minUnscaledHeight;
    return width >= leastWidth && height >= leastHeight && width * scale <= maxPixelsWide &&
           height * scale <= maxPixelsHigh;
}

int VirtualScreen::refreshFor(DisplayID home) {
    auto mode = platform_.modes.currentMode(home);
    // Home's refresh rounded and held to 60..120 Hz: 59.94 gives 60, 144 gives 120, 30 gives 60;
    // 60 when home has no current mode.
    double rate = mode ? std::round(mode->refresh) : 60;
    return int(std::clamp(rate, 60.0, 120.0));
}

std::unique_ptr<VirtualDisplay> VirtualScreen::create() {
    using F = VirtualDisplays::Feature;
    VirtualDisplays& factory = platform_.factory;
    auto descriptor = factory.makeDescriptor();
    // A missing feature or a required field the descriptor refuses gives nullptr, which make()
    // reports as failure.
    if (!descriptor || !factory.has(F::displayClass) || !factory.has(F::displayID)) return nullptr;
    if (!descriptor->set("maxPixelsWide", int64_t(maxPixelsWide)) ||
        !descriptor->set("maxPixelsHigh", int64_t(maxPixelsHigh)) ||
        !descriptor->set("sizeInMillimeters", Size{260, 166}) ||
        !descriptor->set("vendorID", int64_t(virtualVendor)) || !descriptor->set("queue", &main_))
        return nullptr;
    // Cosmetic: a platform without these setters still makes a usable display.
    descriptor->set("name", std::string("Halvek"));
    descriptor->set("productID", int64_t(productNumber));
    descriptor->set("serialNum", serial_);
    if (!factory.has(F::initWithDescriptor) || !factory.has(F::applySettings)) return nullptr;
    return factory.makeDisplay(*descriptor);
}

bool VirtualScreen::apply(VirtualDisplay& display, int width, int height, int hz, int& scale) {
    using F = VirtualDisplays::Feature;
    VirtualDisplays& factory = platform_.factory;
    if (!factory.has(F::settingsClass) || !factory.has(F::displayClass) || !factory.has(F::modeClass) ||
        !factory.has(F::initMode))
        return false;
    std::vector<VirtualMode> modes{{double(width), double(height), double(hz)}};
    if (!factory.has(F::applySettings)) return false;
    auto settings = factory.makeSettings();
    // hiDPI is 1 exactly when more than one pixel per point is asked for.
    if (!settings || !settings->set("hiDPI", int64_t(scale > 1 ? 1 : 0))) return false;
    // Systems without a scale of our choosing make a high-density screen at 2x.
    if (scale > 1 && !settings->set("scale", int64_t(scale))) scale = 2;
    if (!settings->set("modes", modes)) return false;
    return display.applySettings(*settings);
}

void VirtualScreen::select(DisplayID id, int points, int pixels) {
    auto current = platform_.modes.currentMode(id);
    // Already in the wanted mode: no configuration is begun.
    if (current && current->width == points && current->pixelWidth == pixels) return;
    for (const DisplayMode& mode : platform_.modes.allModes(id)) {
        if (mode.width != points || mode.pixelWidth != pixels) continue;
        auto configuration = platform_.configurator.begin();
        if (!configuration) return;
        // Only the first matching mode is tried; a failed set or commit is cancelled, and with no
        // match the mode stays as it is.
        if (!configuration->setMode(id, mode) || !configuration->complete()) configuration->cancel();
        return;
    }
}

std::vector<DisplayID> VirtualScreen::realDisplays() {
    DisplayID own = number(display_.get());
    std::vector<DisplayID> real;
    for (DisplayID d : platform_.displays.onlineDisplays())
        if ((own == 0 || d != own) && platform_.displays.vendor(d) != virtualVendor) real.push_back(d);
    return real;
}

bool VirtualScreen::isReal(DisplayID id) {
    auto real = realDisplays();
    return id != 0 && std::find(real.begin(), real.end(), id) != real.end();
}

bool VirtualScreen::mirror(DisplayID home, DisplayID virtualId) {
    DisplayServices& displays = platform_.displays;
    // The arrangement is recorded only on the first mirror since the last remove, so repairs never
    // overwrite the user's positions with mirrored ones.
    if (home_.empty()) {
        for (DisplayID d : realDisplays()) {
            home_[d] = displays.bounds(d);
            DisplayID m = displays.mirrorOf(d);
            // Only mirrors between physical displays are remembered for putBack().
            if (m != 0 && isReal(m)) mirrorsBefore_[d] = m;
        }
    }
    auto recorded = home_.find(home);
    // Recorded bounds place the virtual screen at home's original origin even after home has
    // moved.
    Rect r = recorded != home_.end() ? recorded->second : displays.bounds(home);
    auto configuration = platform_.configurator.begin();
    if (!configuration) return false;
    configuration->setOrigin(virtualId, int32_t(r.minX()), int32_t(r.minY()));
    bool mirrored = configuration->setMirror(home, virtualId);
    // With oneScreen the other physical displays mirror too; otherwise they are unmirrored and put
    // back at their recorded origins.
    for (DisplayID d : realDisplays()) {
        if (d == home) continue;
        if (oneScreen) {
            configuration->setMirror(d, virtualId);
        } else {
            configuration->setMirror(d, 0);
            if (auto it = home_.find(d); it != home_.end())
                configuration->setOrigin(d, int32_t(it->second.minX()), int32_t(it->second.minY()));
        }
    }
    // Only the home mirror and the commit decide success; a failed configuration is cancelled.
    if (mirrored && configuration->complete()) return true;
    configuration->cancel();
    return false;
}

bool VirtualScreen::place(DisplayID home, DisplayID id, int width, int height) {
    return extend ? placeBeside(home, id, width, height) : mirror(home, id);
}

bool VirtualScreen::placeBeside(DisplayID home, DisplayID id, int width, int height) {
    DisplayServices& displays = platform_.displays;
    auto configuration = platform_.configurator.begin();
    if (!configuration) return false;
    // After an earlier mirror, putBack() restores that arrangement first; otherwise any display
    // still mirroring this screen is unmirrored.
    if (!home_.empty()) {
        putBack(*configuration);
    } else {
        for (DisplayID d : realDisplays())
            if (displays.mirrorOf(d) == id) configuration->setMirror(d, 0);
    }
    auto recorded = home_.find(home);
    Rect r = recorded != home_.end() ? recorded->second : displays.bounds(home);
    // The size it really takes in global coordinates: W x H points where points have a
    // backing scale, its pixel size where they do not.
    auto own = platform_.modes.currentMode(id);
    double w = own && own->width > 0 ? own->width : width;
    double h = own && own->height > 0 ? own->height : height;
    // Example: home at (0,0) sized 1440x900, screen 1280x800: right (1440,0), left (-1280,0),
    // above (0,-800), below (0,900).
    Point origin{r.maxX(), r.minY()};
    if (side == "left") origin = {r.minX() - w, r.minY()};
    else if (side == "above") origin = {r.minX(), r.minY() - h};
    else if (side == "below") origin = {r.minX(), r.maxY()};
    configuration->setOrigin(id, int32_t(origin.x), int32_t(origin.y));
    if (configuration->complete()) return true;
    configuration->cancel();
    return false;
}

bool VirtualScreen::inMirrorSet(DisplayID id) {
    DisplayServices& displays = platform_.displays;
    // A display is in a mirror set when it mirrors another or another mirrors it.
    if (displays.mirrorOf(id) != 0) return true;
    for (DisplayID d : displays.onlineDisplays())
        if (d != id && displays.mirrorOf(d) == id) return true;
    return false;
}

bool VirtualScreen::arrangedRight(DisplayID home, DisplayID id, bool everyMirror) {
    DisplayServices& displays = platform_.displays;
    if (extend) {
        auto active = displays.activeDisplays();
        return std::find(active.begin(), active.end(), id) != active.end() && !inMirrorSet(id);
    }
    // With everyMirror false, home mirroring the screen is enough.
    if (displays.mirrorOf(home) != id) return false;
    if (everyMirror && oneScreen)
        for (DisplayID d : realDisplays())
            if (displays.mirrorOf(d) != id) return false;
    return true;
}

void VirtualScreen::putBack(DisplayConfiguration& configuration) {
    DisplayServices& displays = platform_.displays;
    for (DisplayID d : realDisplays()) {
        DisplayID target = 0;
        // A remembered mirror target is used only while it is still a physical online display;
        // otherwise the display is unmirrored and returned to its recorded origin.
        if (auto it = mirrorsBefore_.find(d); it != mirrorsBefore_.end() && isReal(it->second)) target = it->second;
        // A mirror change is issued only when the current mirror differs.
        if (displays.mirrorOf(d) != target) configuration.setMirror(d, target);
        if (target == 0)
            if (auto it = home_.find(d); it != home_.end())
                configuration.setOrigin(d, int32_t(it->second.minX()), int32_t(it->second.minY()));
    }
}

void VirtualScreen::remove() {
    // Bumping the generation first stops pending make steps even when no display exists.
    ++generation_;
    key_.clear();
    if (!display_) return;
    // The arrangement is put back only if it was touched; a failed commit is cancelled and removal
    // goes on.
    if (mirrored_ != 0 || !home_.empty()) {
        if (auto configuration = platform_.configurator.begin()) {
            putBack(*configuration);
            if (!configuration->complete()) configuration->cancel();
        }
    }
    home_.clear();
    mirrorsBefore_.clear();
    display_.reset();
    // Set only when a display existed; from here every make() needing a new screen ends the
    // process.
    usedUp_ = true;
    id_ = 0;
    mirrored_ = 0;
    pixelWidth_ = 0;
    pixelHeight_ = 0;
    fit_.modeChangedAt = clock_.now();
}

void VirtualScreen::repairIfNeeded() {
    // Extended screens and screens not yet confirmed are never repaired.
    if (id_ == 0 || mirrored_ == 0) return;
    DisplayServices& displays = platform_.displays;
    if (displays.mirrorOf(mirrored_) == id_) {
        bool all = true;
        if (oneScreen)
            for (DisplayID d : realDisplays())
                if (displays.mirrorOf(d) != id_) all = false;
        if (all) return;
    }
    double now = clock_.now();
    // Repairs older than 60 s leave the window, so a fourth attempt within a minute is skipped.
    repairs_.erase(std::remove_if(repairs_.begin(), repairs_.end(), [now](double t) { return now - t >= 60; }),
                   repairs_.end());
    if (repairs_.size() >= 3) return;
    // The attempt counts before the checks below, so an offline home or a failed mirror uses up an
    // attempt too.
    repairs_.push_back(now);
    auto online = displays.onlineDisplays();
    if (std::find(online.begin(), online.end(), mirrored_) == online.end()) return;
    if (!mirror(mirrored_, id_)) return;
    fit_.modeChangedAt = now;
    restartCapture();
}

void VirtualScreen::restartCapture() {
    // Restarts only a stream that is wired and has earlier arguments to reuse.
    if (stream_ && stream_->hasLastArgs()) stream_->restart();
}

} // namespace hb
