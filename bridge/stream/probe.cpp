// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/probe.h"

namespace hb {

std::optional<Rect> Probe::wantedFrame() {
    Rect screen = displays_.services().bounds(displays_.targetDisplay());
    if (screen.isEmpty()) screen = displays_.services().bounds(displays_.services().mainDisplay());
    if (screen.isEmpty()) return std::nullopt;
    return Rect{screen.minX(), screen.minY(), side, side};
}

void Probe::place() {
    auto frame = wantedFrame();
    if (frame && window_->frame() != *frame) window_->setFrame(*frame);
}

void Probe::flip(bool white) {
    if (!window_) {
        // Without a screen the square is made off to the side and left unplaced.
        window_ = windows_.make(wantedFrame().value_or(Rect{-side * 2, -side * 2, side, side}));
        if (!window_) {
            // Nothing would ever be measured: the asker hears so now rather than never.
            std::string why = windows_.unavailable();
            out_.emitJSON({{"t", "error"},
                           {"code", "probe"},
                           {"msg", why.empty() ? "The latency probe's square could not be shown on this computer."
                                               : "The latency probe cannot run on this computer: " + why + "."}});
            return;
        }
    }
    place();
    window_->setWhite(white);
    forget_.cancel();
    forget_ = main_.after(3.0, [this] { hide(); });
}

void Probe::hide() {
    forget_.cancel();
    forget_ = Timer();
    window_.reset();
}

} // namespace hb
