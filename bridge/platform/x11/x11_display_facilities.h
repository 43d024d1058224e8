// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/x11/x11_desktop.h"

namespace hb {

// Modes, configuration transactions, the virtual display, gamma and (no) shielding
// windows through XRandR on the desktop's connection, behind a restore guard that puts
// back what they changed when the process ends (`displayName` is the server's).
void addX11DisplayFacilities(X11Desktop& desktop, const std::string& displayName);

} // namespace hb
