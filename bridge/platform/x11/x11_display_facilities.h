#pragma once

#include "platform/x11/x11_desktop.h"

namespace hb {

// Modes, configuration transactions, the virtual display, gamma and (no) shielding
// windows through XRandR on the desktop's connection.
void addX11DisplayFacilities(X11Desktop& desktop);

} // namespace hb
