// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sim/sim_displays.h"
#include "platform/virtual_displays.h"

#include <set>

namespace hb {

// Virtual displays of the in-memory desktop. A display made here joins SimDisplays
// (vendor 7290, to the right of the others) when its settings are applied and leaves
// it when its object is destroyed. A high-density display offers its low-resolution
// duplicate first and starts in it, as the real system may. Tests remove features,
// setters or answers to exercise the failures.
class SimVirtualDisplays final : public VirtualDisplays {
public:
    explicit SimVirtualDisplays(SimDisplays& displays) : displays_(displays) {}

    bool has(Feature feature) override { return !missing.count(feature); }
    std::unique_ptr<VirtualProperties> makeDescriptor() override;
    std::unique_ptr<VirtualProperties> makeSettings() override;
    std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties& descriptor) override;

    std::set<Feature> missing;
    std::set<std::string> missingSetters; // descriptor or settings keys without a setter
    bool refuseSettings = false;          // applySettings answers false
    bool noIdentifier = false;            // displays report 0
    DisplayID nextID = 100;

    // What the tests read back.
    std::vector<std::map<std::string, VirtualValue>> descriptors; // one per display made
    std::vector<std::map<std::string, VirtualValue>> settings;    // one per accepted applySettings
    int alive = 0;

private:
    SimDisplays& displays_;
};

} // namespace hb
