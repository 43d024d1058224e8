// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_portal_displays.h"

namespace hb {

std::vector<DisplayID> GnomePortalDisplays::onlineDisplays() {
    std::vector<DisplayID> ids;
    for (size_t i = 0; i < session_.streams().size(); ++i) ids.push_back(DisplayID(i + 1));
    return ids;
}

Rect GnomePortalDisplays::bounds(DisplayID id) {
    if (id < 1 || id > session_.streams().size()) return {};
    return session_.streams()[id - 1].bounds;
}

std::vector<ScreenInfo> GnomePortalDisplays::screens() {
    std::vector<ScreenInfo> list;
    for (DisplayID id : onlineDisplays()) list.push_back({id, "Screen " + std::to_string(id)});
    return list;
}

std::optional<DisplayMode> GnomePortalDisplays::currentMode(DisplayID id) {
    Rect r = bounds(id);
    if (r.isEmpty()) return std::nullopt;
    DisplayMode mode;
    mode.width = r.width;
    mode.height = r.height;
    mode.pixelWidth = int(r.width);
    mode.pixelHeight = int(r.height);
    return mode;
}

std::vector<DisplayMode> GnomePortalDisplays::allModes(DisplayID id) {
    auto mode = currentMode(id);
    if (!mode) return {};
    return {*mode};
}

} // namespace hb
