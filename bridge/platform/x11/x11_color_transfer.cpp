// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_color_transfer.h"

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_randr_state.h"

#include <algorithm>
#include <cmath>

namespace hb {

std::vector<unsigned short> X11ColorTransfer::ramp(const TransferFormula& f, int size) { return f.table(size); }

bool X11ColorTransfer::setFormula(DisplayID id, const TransferFormula& red, const TransferFormula& green,
                                  const TransferFormula& blue) {
    Display* display = x_.display();
    X11RandrState state(display, x_.root());
    RRCrtc crtc = state.crtcOf(id);
    if (!crtc) return false;
    int size = XRRGetCrtcGammaSize(display, crtc);
    if (size <= 0) return false;
    if (guard_) guard_->touch(X11RestoreGuard::Touched::gamma);
    X11ErrorTrap trap(display);
    if (!saved_.count(crtc)) {
        XRRCrtcGamma* current = XRRGetCrtcGamma(display, crtc);
        if (!current) return false;
        saved_[crtc] = {{current->red, current->red + current->size},
                        {current->green, current->green + current->size},
                        {current->blue, current->blue + current->size}};
        XRRFreeGamma(current);
    }
    XRRCrtcGamma* gamma = XRRAllocGamma(size);
    if (!gamma) return false;
    auto r = ramp(red, size), g = ramp(green, size), b = ramp(blue, size);
    std::copy(r.begin(), r.end(), gamma->red);
    std::copy(g.begin(), g.end(), gamma->green);
    std::copy(b.begin(), b.end(), gamma->blue);
    XRRSetCrtcGamma(display, crtc, gamma);
    XRRFreeGamma(gamma);
    return !trap.failed();
}

void X11ColorTransfer::restoreSystemColors() {
    Display* display = x_.display();
    X11ErrorTrap trap(display);
    for (auto& [crtc, ramps] : saved_) {
        int size = int(ramps.red.size());
        // The CRTC may have gone or changed its ramp size with the arrangement.
        if (XRRGetCrtcGammaSize(display, crtc) != size) continue;
        XRRCrtcGamma* gamma = XRRAllocGamma(size);
        if (!gamma) continue;
        std::copy(ramps.red.begin(), ramps.red.end(), gamma->red);
        std::copy(ramps.green.begin(), ramps.green.end(), gamma->green);
        std::copy(ramps.blue.begin(), ramps.blue.end(), gamma->blue);
        XRRSetCrtcGamma(display, crtc, gamma);
        XRRFreeGamma(gamma);
    }
    saved_.clear();
    XSync(display, False);
}

} // namespace hb
