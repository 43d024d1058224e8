#include "displays/display_fit.h"

#include "displays/mode_choice.h"
#include "runtime/host_words.h"

#include <cmath>

namespace hb {

void DisplayFit::fit(const FitRequest& request) {
    if (!request.exact) {
        closest(request.aspect, request.width, request.pixels);
        return;
    }
    if (applyFit(0, 0, 0)) restartCapture();
    virtualScreen_.extend = request.extend;
    virtualScreen_.side = request.side;
    virtualScreen_.oneScreen = request.extend ? false : request.one;
    int w = request.vw / 2 * 2;
    int h = request.vh / 2 * 2;
    virtualScreen_.make(w, h, request.retina, [this, w, h, request](bool ok) {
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
