#pragma once

#include "platform/virtual_displays.h"

namespace hb {

// Not made yet on wlroots: without a virtual display the fit falls back to the
// closest mode of the display itself.
class WlrootsVirtualDisplays final : public VirtualDisplays {
public:
    bool has(Feature) override { return false; }
    std::unique_ptr<VirtualProperties> makeDescriptor() override { return nullptr; }
    std::unique_ptr<VirtualProperties> makeSettings() override { return nullptr; }
    std::unique_ptr<VirtualDisplay> makeDisplay(const VirtualProperties&) override { return nullptr; }
};

} // namespace hb
