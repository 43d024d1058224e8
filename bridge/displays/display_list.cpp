// SPDX-License-Identifier: GPL-3.0-or-later
#include "displays/display_list.h"

#include <algorithm>

namespace hb {

// Asks the services afresh on each call, so a display that has gone away since the last query
// counts as inactive.
bool DisplayList::isActive(DisplayID id) {
    auto active = services_.activeDisplays();
    return std::find(active.begin(), active.end(), id) != active.end();
}

DisplayID DisplayList::chosenDisplay() {
    // A viewDisplay of 0, or one that is no longer active, falls back to the main display rather
    // than to a stale ID.
    if (state_.viewDisplay != 0 && isActive(state_.viewDisplay)) return state_.viewDisplay;
    return services_.mainDisplay();
}

DisplayID DisplayList::targetDisplay() {
    if (DisplayID v = virtualId()) return v;
    return chosenDisplay();
}

void DisplayList::emitDisplays() {
    DisplayID main = services_.mainDisplay();
    // Names are cached across calls, so a display seen once keeps its name even when a later
    // screens() omits it; a display never named gets "Display N" below.
    for (const ScreenInfo& screen : services_.screens())
        if (screen.id) displayNames_[*screen.id] = screen.name;

    DisplayID virt = virtualId();
    Json list = Json::array();
    int position = 0;
    for (DisplayID id : services_.onlineDisplays()) {
        // The virtual screen and every display of the virtual vendor are hidden, and position
        // counts only listed displays, so fallback names run 1, 2, 3 without gaps.
        if ((virt != 0 && id == virt) || services_.vendor(id) == virtualVendor) continue;
        ++position;
        Rect r = services_.bounds(id);
        // When the virtual screen is the main display it is skipped above, so a physical display
        // mirroring it is flagged main in its place.
        bool mirrorsVirtual = virt != 0 && services_.mirrorOf(id) == virt;
        auto name = displayNames_.find(id);
        list.push_back({{"id", id},
                        {"name", name != displayNames_.end() ? name->second : "Display " + std::to_string(position)},
                        {"w", int64_t(r.width)},
                        {"h", int64_t(r.height)},
                        {"main", id == main || (mirrorsVirtual && virt == main)}});
    }
    out_.emitJSON({{"t", "displays"}, {"list", std::move(list)}});
}

void DisplayList::watchReconfiguration() {
    services_.onReconfiguration([this](DisplayID, uint32_t flags) { displaysDidChange(flags); });
}

void DisplayList::displaysDidChange(uint32_t flags) {
    // Notifications marking the start of a change are ignored; only the rest feed the debounce.
    if (flags & displayflag::beginConfiguration) return;
    // Cancelling the pending job before scheduling a new one collapses a burst into a single run 1
    // s after the last notification.
    displaysChanged_.cancel();
    displaysChanged_ = main_.after(1.0, [this] {
        if (virtualScreen_) virtualScreen_->repairIfNeeded();
        emitDisplays();
        // The curtain is put back only while it is on and a fit has been wired through attach().
        if (state_.curtainOn && fitting_) fitting_->applyCurtain();
    });
}

} // namespace hb
