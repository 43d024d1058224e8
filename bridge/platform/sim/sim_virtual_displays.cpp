// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_virtual_displays.h"

#include <algorithm>

namespace hb {

namespace {

// Stands for one virtual display. It counts itself in the owner's `alive` while it exists, but it
// joins the desktop's display list only once applySettings has succeeded.
class SimVirtualDisplay final : public VirtualDisplay {
public:
    SimVirtualDisplay(SimVirtualDisplays& owner, SimDisplays& displays, DisplayID id)
        : owner_(owner), displays_(displays), id_(id) {
        ++owner_.alive;
    }
    ~SimVirtualDisplay() override {
        --owner_.alive;
        auto& list = displays_.displays;
        // This is checked before erasing, so the mirror, main and notification steps run only for
        // a display that had joined the desktop.
        bool was = std::any_of(list.begin(), list.end(), [&](auto& d) { return d.id == id_; });
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& d) { return d.id == id_; }), list.end());
        if (!was) return;
        // Displays that mirrored the removed one become standalone and active.
        for (auto& d : list)
            if (d.mirrors == id_) {
                d.mirrors = 0;
                d.active = true;
            }
        // The new main is the first remaining display that is online and active. If there is none,
        // `main` keeps the removed id.
        if (displays_.main == id_)
            for (auto& d : list)
                if (d.online && d.active) {
                    displays_.main = d.id;
                    break;
                }
        displays_.notify(id_, 0);
    }

    // With `noIdentifier` set, every display reports 0 whatever its id.
    DisplayID displayID() override { return owner_.noIdentifier ? 0 : id_; }

    bool applySettings(const VirtualProperties& settings) override {
        auto modes = settings.get<std::vector<VirtualMode>>("modes");
        auto hiDPI = settings.get<int64_t>("hiDPI");
        // A refusal records nothing. Missing "modes", an empty mode list, or no integer "hiDPI"
        // all refuse.
        if (owner_.refuseSettings || !modes || modes->empty() || !hiDPI) return false;
        owner_.settings.push_back(settings.values());
        const VirtualMode& m = modes->front();
        // Any nonzero hiDPI value counts as double density.
        double scale = *hiDPI ? 2 : 1;
        auto* d = displays_.find(id_);
        if (!d) {
            // The first application places the display at the right edge of all the others. For
            // example, with displays spanning 0 to 1920 and 1920 to 3360, it starts at x 3360 with
            // zero size until the size is set below.
            double right = 0;
            for (auto& other : displays_.displays) right = std::max(right, other.bounds.maxX());
            SimDisplays::Display made;
            made.id = id_;
            made.vendor = virtualVendor;
            made.bounds = {right, 0, 0, 0};
            made.screenName = "Halvek";
            displays_.displays.push_back(made);
            // The pointer stays valid because nothing is appended to the list before it is last
            // used.
            d = &displays_.displays.back();
        }
        d->modes.clear();
        // Mode ids are the display id times 16, plus 1 or 2. For id 100 that gives 1601 and 1602,
        // so no two displays share a mode id.
        DisplayMode low{m.width, m.height, int(m.width), int(m.height), m.refresh, true, uint64_t(id_) * 16 + 1};
        d->modes.push_back(low);
        if (scale == 2)
            d->modes.push_back({m.width, m.height, int(m.width * 2), int(m.height * 2), m.refresh, true,
                                uint64_t(id_) * 16 + 2});
        d->bounds.width = m.width;
        d->bounds.height = m.height;
        // The scale stays 1 even when hiDPI is set, so the display starts in its low-resolution
        // mode.
        d->scale = 1;
        d->refresh = m.refresh;
        displays_.notify(id_, 0);
        return true;
    }

private:
    SimVirtualDisplays& owner_;
    SimDisplays& displays_;
    DisplayID id_;
};

// Returns a copy of `keys` without the entries named in `missing`.
std::set<std::string> without(std::set<std::string> keys, const std::set<std::string>& missing) {
    for (auto& k : missing) keys.erase(k);
    return keys;
}

} // namespace

std::unique_ptr<VirtualProperties> SimVirtualDisplays::makeDescriptor() {
    // Keys listed in `missingSetters` are left out of the settable set, so set() on them returns
    // false.
    if (missing.count(Feature::descriptorClass)) return nullptr;
    return std::make_unique<VirtualProperties>(without(
        {"maxPixelsWide", "maxPixelsHigh", "sizeInMillimeters", "vendorID", "queue", "name", "productID", "serialNum"},
        missingSetters));
}

std::unique_ptr<VirtualProperties> SimVirtualDisplays::makeSettings() {
    if (missing.count(Feature::settingsClass)) return nullptr;
    return std::make_unique<VirtualProperties>(without({"hiDPI", "modes"}, missingSetters));
}

std::unique_ptr<VirtualDisplay> SimVirtualDisplays::makeDisplay(const VirtualProperties& descriptor) {
    if (missing.count(Feature::displayClass) || missing.count(Feature::initWithDescriptor)) return nullptr;
    // The descriptor is recorded before the display is made. The post-increment hands out ids 100,
    // 101 and so on from the default.
    descriptors.push_back(descriptor.values());
    return std::make_unique<SimVirtualDisplay>(*this, displays_, nextID++);
}

} // namespace hb
