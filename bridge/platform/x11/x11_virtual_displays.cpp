// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_virtual_displays.h"

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_randr_state.h"
#include "platform/x11/x11_window_gathering.h"

#include <X11/Xatom.h>

#include <cmath>
#include <string>
#include <vector>

namespace hb {

namespace {

// A spare RandR output lent out as a virtual display. It holds at most one mode of its own at a
// time in mode_, which it creates and switches to. When destroyed it deletes that mode and gives
// the output back as a spare.
class X11VirtualDisplay final : public VirtualDisplay {
public:
    X11VirtualDisplay(X11Connection& x, X11DisplayConfigurator& configurator, RROutput output, int64_t maxWidth,
                      int64_t maxHeight)
        : x_(x), configurator_(configurator), output_(output), maxWidth_(maxWidth), maxHeight_(maxHeight) {}

    // The order matters: windows can only be gathered while the output still lights a CRTC to take
    // its rectangle from. The mode is then deleted and the output marked spare under one error
    // trap. XSync makes errors from those requests arrive while the trap still exists, before the
    // configurator is told.
    ~X11VirtualDisplay() override {
        gatherOntoMain();
        configurator_.turnOff(output_);
        Display* display = x_.display();
        X11ErrorTrap trap(display);
        dropMode();
        markSpare(display, output_);
        XSync(display, False);
        configurator_.changed();
    }

    DisplayID displayID() override { return DisplayID(output_); }

    // Only the first mode is used. With hiDPI nonzero, a 1280×800 request becomes 2560×1600
    // pixels, which must fit the descriptor's maxima (7680×4800 when it gave none). A missing
    // hiDPI key fails like an empty mode list.
    bool applySettings(const VirtualProperties& settings) override {
        auto modes = settings.get<std::vector<VirtualMode>>("modes");
        auto hiDPI = settings.get<int64_t>("hiDPI");
        if (!modes || modes->empty() || !hiDPI) return false;
        const VirtualMode& wanted = modes->front();
        int scale = *hiDPI ? 2 : 1;
        int width = int(wanted.width) * scale;
        int height = int(wanted.height) * scale;
        if (width <= 0 || height <= 0 || width > maxWidth_ || height > maxHeight_) return false;

        Display* display = x_.display();
        RRMode previous = mode_;
        RRMode made = None;
        {
            X11ErrorTrap trap(display);
            made = createMode(width, height, wanted.refresh);
            if (made == None || trap.failed()) return false;
            XRRAddOutputMode(display, output_, made);
            if (trap.failed()) {
                XRRDestroyMode(display, made);
                return false;
            }
        }
        // The new mode is added to the output before it is switched to, and the previous one is
        // removed only after the switch succeeded. On any failure the output keeps the mode it
        // had, and only the new one is undone.
        auto configuration = configurator_.begin();
        DisplayMode mode;
        mode.handle = made;
        if (!configuration || !configuration->setMode(output_, mode) || !configuration->complete()) {
            X11ErrorTrap trap(display);
            XRRDeleteOutputMode(display, output_, made);
            XRRDestroyMode(display, made);
            return false;
        }
        mode_ = made;
        // createMode hands back the existing mode id when the size, rounded refresh and output are
        // unchanged. Deleting it then would take away the mode just switched to.
        if (previous != None && previous != made) {
            X11ErrorTrap trap(display);
            XRRDeleteOutputMode(display, output_, previous);
            XRRDestroyMode(display, previous);
        }
        return true;
    }

private:
    // Its windows come onto the main display (the primary output, else another one in
    // use) before it goes: nothing is left where no screen shows it.
    void gatherOntoMain() {
        Display* display = x_.display();
        X11RandrState state(display, x_.root());
        if (!state.ok()) return;
        // The rectangle an output shows on the root window, or an empty one when it has no CRTC or
        // its CRTC has no mode.
        auto rectOf = [&](RROutput o) {
            RRCrtc id = state.crtcOf(o);
            XRRCrtcInfo* c = id != None ? state.crtc(id) : nullptr;
            return c && c->mode != None ? Rect{double(c->x), double(c->y), double(c->width), double(c->height)} : Rect{};
        };
        Rect from = rectOf(output_);
        Rect into = rectOf(XRRGetOutputPrimary(display, x_.root()));
        // When the primary output is off or is this display, the first other output that is not
        // marked and lights a CRTC is taken instead. If none turns up, into stays equal to from,
        // or stays empty, and nothing is moved.
        for (RROutput o : state.outputs()) {
            if (!into.isEmpty() && into != from) break;
            if (o != output_ && !state.marked(o)) into = rectOf(o);
        }
        if (into == from) return;
        gatherWindows(display, x_.root(), from, into);
    }

    // A mode with plain blanking that gives the asked refresh rate.
    RRMode createMode(int width, int height, double refresh) {
        // The name carries the size, the refresh rounded to whole hertz and the output id. Each
        // output thus gets its own mode, and the same request made again finds the same name.
        std::string name = "halvek-" + std::to_string(width) + "x" + std::to_string(height) + "-" +
                           std::to_string(int(std::lround(refresh))) + "-" + std::to_string(output_);
        XRRModeInfo info{};
        info.width = width;
        info.height = height;
        info.hSyncStart = width + 48;
        info.hSyncEnd = width + 80;
        info.hTotal = width + 160;
        info.vSyncStart = height + 3;
        info.vSyncEnd = height + 8;
        info.vTotal = height + 30;
        // The blanking adds 160 columns and 30 lines, so for 1920×1080 at 60 Hz the clock is 2080
        // × 1110 × 60 = 138,528,000 Hz. A refresh of zero or less counts as 60.
        info.dotClock = (unsigned long)std::lround(double(info.hTotal) * info.vTotal * (refresh > 0 ? refresh : 60));
        info.modeFlags = RR_HSyncPositive | RR_VSyncNegative;
        info.name = name.data();
        info.nameLength = name.size();
        // A mode of this name may be left from an earlier run: reuse it.
        X11RandrState state(x_.display(), x_.root());
        if (state.ok())
            for (int i = 0; i < state.resources()->nmode; ++i) {
                const XRRModeInfo& m = state.resources()->modes[i];
                if (m.name && std::string(m.name, m.nameLength) == name) return m.id;
            }
        return XRRCreateMode(x_.display(), x_.root(), &info);
    }

    // Only called from the destructor, inside its error trap; does nothing when no mode was made.
    void dropMode() {
        if (mode_ == None) return;
        XRRDeleteOutputMode(x_.display(), output_, mode_);
        XRRDestroyMode(x_.display(), mode_);
        mode_ = None;
    }

    X11Connection& x_;
    X11DisplayConfigurator& configurator_;
    RROutput output_;
    int64_t maxWidth_, maxHeight_;
    RRMode mode_ = None;
};

} // namespace

// The descriptor keys a caller may set; of these, makeDisplay reads only vendorID, maxPixelsWide
// and maxPixelsHigh.
std::unique_ptr<VirtualProperties> X11VirtualDisplays::makeDescriptor() {
    return std::make_unique<VirtualProperties>(std::set<std::string>{
        "maxPixelsWide", "maxPixelsHigh", "sizeInMillimeters", "vendorID", "queue", "name", "productID", "serialNum"});
}

std::unique_ptr<VirtualProperties> X11VirtualDisplays::makeSettings() {
    return std::make_unique<VirtualProperties>(std::set<std::string>{"hiDPI", "modes"});
}

std::unique_ptr<VirtualDisplay> X11VirtualDisplays::makeDisplay(const VirtualProperties& descriptor) {
    Display* display = x_.display();
    X11RandrState state(display, x_.root());
    if (!state.ok()) return nullptr;
    // A spare output: off, not in use by a hostbridge, with a free CRTC, and either with
    // nothing plugged in or one we gave back (which some drivers keep "connected"; one that
    // now reports a monitor's EDID has a real monitor and is left alone). Outputs we gave
    // back come first, so that the same one is used again and nothing piles up.
    auto spare = [&](RROutput o) {
        auto* info = state.output(o);
        if (!info || info->crtc != None || state.marked(o)) return false;
        bool given = state.hasProperty(o, spareOutputProperty) && !state.hasProperty(o, RR_PROPERTY_RANDR_EDID);
        if (info->connection != RR_Disconnected && !given) return false;
        // One of the CRTCs the output can use must have no mode and no outputs, so switching it on
        // takes nothing from a lit display.
        for (int i = 0; i < info->ncrtc; ++i)
            if (auto* c = state.crtc(info->crtcs[i]); c && c->mode == None && c->noutput == 0) return true;
        return false;
    };
    // Two passes over the same list put spare-marked outputs ahead of the rest, keeping the
    // server's order within each group.
    std::vector<RROutput> candidates;
    for (RROutput o : state.outputs())
        if (state.hasProperty(o, spareOutputProperty)) candidates.push_back(o);
    for (RROutput o : state.outputs())
        if (!state.hasProperty(o, spareOutputProperty)) candidates.push_back(o);
    // Only the first output that passes is taken; when none passes, no display is made.
    for (RROutput o : candidates) {
        if (!spare(o)) continue;

        if (guard_) guard_->touch(X11RestoreGuard::Touched::virtualOutputs);
        X11ErrorTrap trap(display);
        // The mark records the descriptor's vendor ID (0 when it gave none) as one 32-bit integer.
        // An error caught by the trap makes the call return none.
        Atom mark = XInternAtom(display, virtualOutputProperty, False);
        long vendor = long(descriptor.get<int64_t>("vendorID").value_or(0));
        XRRChangeOutputProperty(display, o, mark, XA_INTEGER, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&vendor), 1);
        if (trap.failed()) return nullptr;
        configurator_.changed();
        return std::make_unique<X11VirtualDisplay>(x_, configurator_, o,
                                                   descriptor.get<int64_t>("maxPixelsWide").value_or(7680),
                                                   descriptor.get<int64_t>("maxPixelsHigh").value_or(4800));
    }
    return nullptr;
}

} // namespace hb
