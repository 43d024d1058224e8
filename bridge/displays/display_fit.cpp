// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/display_fit.h"

#include "displays/mode_choice.h"
#include "runtime/host_words.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hb {

namespace {

// The size of an exact virtual screen: points and density.
struct ExactSize {
    int width = 0;
    int height = 0;
    bool retina = false;
    int density = 2;
};

std::string times(int a, int b) { return std::to_string(a) + " \xC3\x97 " + std::to_string(b); }

// The device's size in pixels: its width in pixels and its shape when it sent them (the
// point sizes are already rounded to even), else its size in points at the asked density.
std::pair<int, int> devicePixels(const FitRequest& request) {
    auto whole = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1e6))); }; // commands are not limited
    if (request.pixels > 0 && request.aspect > 0)
        return {whole(request.pixels), whole(request.pixels / request.aspect)};
    int scale = request.retina ? request.density : 1;
    return {request.vw * scale, request.vh * scale};
}

// An extra screen is first tried as asked, then in the device's own pixels at 2x and at
// 1x: a phone's size in points is below what a screen may be, its size in pixels is not.
// Where screens have no scale, its pixels would show everything at a third of its size on
// a phone: after its points comes the smallest screen of the device's shape that may be made.
std::optional<ExactSize> extendSize(const FitRequest& request, bool scales, bool large) {
    auto [pw, ph] = devicePixels(request);
    std::vector<ExactSize> sizes{{request.vw, request.vh, request.retina, request.density}};
    if (!scales && request.vw > 0 && request.vh > 0) {
        double grow = std::max({1.0, double(VirtualScreen::minUnscaledWidth) / request.vw,
                                double(VirtualScreen::minUnscaledHeight) / request.vh});
        sizes.push_back({int(std::ceil(request.vw * grow / 2) * 2), int(std::ceil(request.vh * grow / 2) * 2), false});
    }
    sizes.push_back({pw / 2, ph / 2, true, 2});
    sizes.push_back({pw, ph, false});
    for (ExactSize size : sizes) {
        size.width = size.width / 2 * 2;
        size.height = size.height / 2 * 2;
        if (VirtualScreen::sizeFits(size.width, size.height, size.retina && scales, large, size.density)) return size;
    }
    return std::nullopt;
}

} // namespace

void DisplayFit::fit(const FitRequest& request) {
    if (!request.exact) {
        closest(request.aspect, request.width, request.pixels);
        return;
    }
    ExactSize size{request.vw / 2 * 2, request.vh / 2 * 2, request.retina, request.density};
    if (request.extend) {
        // An extra screen that cannot be made changes nothing: the displays stay as they are.
        bool scales = virtualScreen_.scales();
        bool large = virtualScreen_.largeOnly();
        auto fitting = extendSize(request, scales, large);
        if (!fitting) {
            auto [pw, ph] = devicePixels(request);
            out_.emitJSON({{"t", "error"},
                           {"code", "virtual"},
                           {"msg", "This computer cannot make an extra screen for a device of " + times(pw, ph) +
                                       " pixels: an extra screen must be from " +
                                       (large ? times(VirtualScreen::minWidth, VirtualScreen::minHeight)
                                               : times(VirtualScreen::minUnscaledWidth, VirtualScreen::minUnscaledHeight)) +
                                       " to " +
                                       times(VirtualScreen::maxPixelsWide, VirtualScreen::maxPixelsHigh) +
                                       " pixels. The displays stay as they are."}});
            return;
        }
        size = *fitting;
    }
    if (applyFit(0, 0, 0)) restartCapture();
    virtualScreen_.extend = request.extend;
    virtualScreen_.side = request.side;
    virtualScreen_.density = size.density;
    virtualScreen_.oneScreen = request.extend ? false : request.one;
    int w = size.width;
    int h = size.height;
    virtualScreen_.make(w, h, size.retina, [this, w, h, request](bool ok) {
        if (ok) {
            restartCapture();
            out_.emitJSON({{"t", "fitted"},
                           {"w", w},
                           {"h", h},
                           {"pw", virtualScreen_.pixelWidth()},
                           {"ph", virtualScreen_.pixelHeight()},
                           {"hz", virtualScreen_.refresh()},
                           {"on", true},
                           {"exact", true},
                           {"extend", request.extend}});
            list_.emitDisplays();
            return;
        }
        if (request.extend) {
            out_.emitJSON({{"t", "error"},
                           {"code", "virtual"},
                           {"msg", "This computer could not make an extra screen. The displays stay as they are."}});
            return;
        }
        out_.emitJSON({{"t", "error"},
                       {"code", "virtual"},
                       {"msg", hostText(HostWord::noExactDisplay)}});
        closest(request.aspect, request.width, request.pixels);
    });
}

void DisplayFit::closest(double aspect, double width, double pixels) {
    if (virtualScreen_.exists()) {
        virtualScreen_.remove();
        restartCapture();
    }
    if (applyFit(aspect, width, pixels)) restartCapture();
    auto mode = modes_.currentMode(list_.targetDisplay());
    if (!mode) return;
    out_.emitJSON({{"t", "fitted"},
                   {"w", int64_t(mode->width)},
                   {"h", int64_t(mode->height)},
                   {"pw", mode->pixelWidth},
                   {"ph", mode->pixelHeight},
                   {"hz", int64_t(std::lround(mode->refresh))},
                   {"on", aspect > 0},
                   {"exact", false}});
}

bool DisplayFit::setMode(DisplayID id, const DisplayMode& mode) {
    auto configuration = configurator_.begin();
    if (!configuration) return false;
    if (configuration->setMode(id, mode) && configuration->complete()) return true;
    configuration->cancel();
    return false;
}

bool DisplayFit::restore() {
    if (!state_.originalMode) return false;
    DisplayMode mode = *state_.originalMode;
    state_.originalMode.reset();
    if (!setMode(state_.fittedDisplay, mode)) return false;
    state_.modeChangedAt = clock_.now();
    return true;
}

bool DisplayFit::applyFit(double a, double b, double c) {
    if (a <= 0) return restore();
    DisplayID g = list_.targetDisplay();
    if (state_.originalMode && state_.fittedDisplay != g) restore();
    auto cur = modes_.currentMode(g);
    if (!cur) return false;
    DisplayMode home = state_.originalMode ? *state_.originalMode : *cur;
    auto chosen = chooseMode(modes_.allModes(g), home, a, b, c);
    if (!chosen || chosen->sameSize(*cur)) return false;
    if (!setMode(g, *chosen)) return false;
    state_.modeChangedAt = clock_.now();
    if (chosen->sameSize(home)) {
        state_.originalMode.reset();
    } else {
        state_.originalMode = home;
        state_.fittedDisplay = g;
    }
    return true;
}

void DisplayFit::restartCapture() {
    if (stream_ && stream_->hasLastArgs()) stream_->restart();
}

} // namespace hb
