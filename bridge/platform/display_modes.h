// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace hb {

// One display mode: its size in points and pixels, its refresh rate and whether the
// desktop may use it.
struct DisplayMode {
    double width = 0;  // points
    double height = 0; // points
    int pixelWidth = 0;
    int pixelHeight = 0;
    double refresh = 0; // Hz, 0 when unknown
    bool usableForDesktop = true;
    uint64_t handle = 0; // the platform's own reference to the mode

    // Same picture size: what decides whether switching to it would change anything.
    bool sameSize(const DisplayMode& o) const {
        return width == o.width && height == o.height && pixelWidth == o.pixelWidth;
    }
    bool operator==(const DisplayMode&) const = default;
};

// Reading display modes. Switching goes through a DisplayConfiguration. Main thread only.
class DisplayModes {
public:
    virtual ~DisplayModes() = default;
    // None when the display is unknown or its mode cannot be read.
    virtual std::optional<DisplayMode> currentMode(DisplayID id) = 0;
    // Every mode the display offers, duplicate low-resolution modes included, in the
    // platform's order; empty for an unknown display.
    virtual std::vector<DisplayMode> allModes(DisplayID id) = 0;
};

} // namespace hb
