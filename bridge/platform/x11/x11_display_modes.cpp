// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_display_modes.h"

#include "platform/x11/x11_randr_state.h"

namespace hb {

std::optional<DisplayMode> X11DisplayModes::currentMode(DisplayID id) {
    X11RandrState state(x_.display(), x_.root());
    auto* crtc = state.crtc(state.crtcOf(id));
    if (!crtc || crtc->mode == None) return std::nullopt;
    auto* mode = state.mode(crtc->mode);
    if (!mode) return std::nullopt;
    return X11RandrState::toDisplayMode(*mode);
}

std::vector<DisplayMode> X11DisplayModes::allModes(DisplayID id) {
    X11RandrState state(x_.display(), x_.root());
    std::vector<DisplayMode> modes;
    auto* output = state.output(id);
    if (!output) return modes;
    for (int i = 0; i < output->nmode; ++i)
        if (auto* mode = state.mode(output->modes[i])) modes.push_back(X11RandrState::toDisplayMode(*mode));
    return modes;
}

} // namespace hb
