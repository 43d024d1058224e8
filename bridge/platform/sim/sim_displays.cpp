// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_displays.h"

namespace hb {

// The single default display has id 1, which agrees with the default `main` of 1.
SimDisplays::SimDisplays() {
    Display d;
    d.id = 1;
    d.bounds = {0, 0, 1920, 1080};
    d.screenName = "Built-in Display";
    displays.push_back(d);
}

// The search is linear, in platform order, and returns null for an unknown id. The pointer is only
// good until `displays` reallocates.
SimDisplays::Display* SimDisplays::find(DisplayID id) {
    for (auto& d : displays)
        if (d.id == id) return &d;
    return nullptr;
}

// Handlers run synchronously, in the order they were registered, on the caller's thread.
void SimDisplays::notify(DisplayID id, uint32_t flags) {
    for (auto& handler : handlers_) handler(id, flags);
}

std::vector<DisplayID> SimDisplays::onlineDisplays() {
    std::vector<DisplayID> ids;
    for (auto& d : displays)
        if (d.online) ids.push_back(d.id);
    return ids;
}

std::vector<DisplayID> SimDisplays::activeDisplays() {
    std::vector<DisplayID> ids;
    for (auto& d : displays)
        if (d.online && d.active) ids.push_back(d.id);
    return ids;
}

// An unknown or offline display reports an empty rect.
Rect SimDisplays::bounds(DisplayID id) {
    auto* d = find(id);
    return d && d->online ? d->bounds : Rect{};
}

Size SimDisplays::pixelSize(DisplayID id) {
    auto* d = find(id);
    if (!d || !d->online) return {};
    // The bounds are multiplied by the scale without rounding, unlike currentMode, which rounds to
    // whole pixels.
    return {d->bounds.width * d->scale, d->bounds.height * d->scale};
}

// refreshRate, mirrorOf and vendor also answer for offline displays; only an unknown id gives 0.
double SimDisplays::refreshRate(DisplayID id) {
    auto* d = find(id);
    return d ? d->refresh : 0;
}

DisplayID SimDisplays::mirrorOf(DisplayID id) {
    auto* d = find(id);
    return d ? d->mirrors : 0;
}

uint32_t SimDisplays::vendor(DisplayID id) {
    auto* d = find(id);
    return d ? d->vendor : 0;
}

// Only online, active displays that have a screenName are listed; a display with no name is
// skipped.
std::vector<ScreenInfo> SimDisplays::screens() {
    std::vector<ScreenInfo> list;
    for (auto& d : displays)
        if (d.online && d.active && d.screenName) list.push_back({d.id, *d.screenName});
    return list;
}

} // namespace hb
