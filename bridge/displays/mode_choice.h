// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"

#include <optional>
#include <vector>

namespace hb {

// How far a mode lies from a device `aspect` wide per unit of height, `width` points
// wide and `pixels` pixels wide: the size in points counts most, then the shape, then
// any lack of pixels.
double modeScore(const DisplayMode& mode, double aspect, double width, double pixels);

// The mode of `modes` that best fits the device; `home` is the mode the user would
// return to. None when no mode is usable for the desktop at a sensible height.
std::optional<DisplayMode> chooseMode(const std::vector<DisplayMode>& modes, const DisplayMode& home, double aspect,
                                      double width, double pixels);

} // namespace hb
