// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_display_modes.h"

#include <cmath>

namespace hb {

// Unknown, offline or unreadable displays give no mode. Otherwise the mode is built from the
// bounds: the size in points is the bounds, and the pixels are the bounds times the scale,
// rounded. For example, 1440 x 900 at scale 2 gives 2880 x 1800.
std::optional<DisplayMode> SimDisplayModes::currentMode(DisplayID id) {
    auto* d = displays_.find(id);
    if (!d || !d->online || !d->modeReadable) return std::nullopt;
    DisplayMode mode;
    mode.width = d->bounds.width;
    mode.height = d->bounds.height;
    mode.pixelWidth = int(std::lround(d->bounds.width * d->scale));
    mode.pixelHeight = int(std::lround(d->bounds.height * d->scale));
    mode.refresh = d->refresh;
    // A listed mode that sameSize matches and that has the same refresh rate is returned in place
    // of the derived one, so its other fields come from the list.
    for (const auto& listed : d->modes)
        if (listed.sameSize(mode) && listed.refresh == mode.refresh) return listed;
    return mode;
}

// An offline display offers no modes, even when `modes` is filled.
std::vector<DisplayMode> SimDisplayModes::allModes(DisplayID id) {
    auto* d = displays_.find(id);
    if (!d || !d->online) return {};
    return d->modes;
}

} // namespace hb
