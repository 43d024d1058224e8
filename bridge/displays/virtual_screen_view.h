#pragma once

#include "platform/geometry.h"

namespace hb {

// What the display list needs of the virtual screen: its display (0 while there is
// none) and the repair after configuration changes.
class VirtualScreenView {
public:
    virtual ~VirtualScreenView() = default;
    virtual DisplayID id() const = 0;
    virtual void repairIfNeeded() = 0;
    // Pixel width and refresh rate (Hz) of its mode once it is in place.
    virtual int pixelWidth() const = 0;
    virtual int refresh() const = 0;
};

// Stands in until a virtual screen exists in the build.
class NoVirtualScreen final : public VirtualScreenView {
public:
    DisplayID id() const override { return 0; }
    void repairIfNeeded() override {}
    int pixelWidth() const override { return 0; }
    int refresh() const override { return 60; }
};

} // namespace hb
