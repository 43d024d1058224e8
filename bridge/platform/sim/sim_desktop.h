// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop.h"
#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_color_transfer.h"
#include "platform/sim/sim_compression.h"
#include "platform/sim/sim_cursor.h"
#include "platform/sim/sim_display_configurator.h"
#include "platform/sim/sim_display_modes.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_event_sink.h"
#include "platform/sim/sim_keyboard_layout.h"
#include "platform/sim/sim_pasteboard.h"
#include "platform/sim/sim_permissions.h"
#include "platform/sim/sim_probe_windows.h"
#include "platform/sim/sim_screen_capture.h"
#include "platform/sim/sim_shielding_windows.h"
#include "platform/sim/sim_sound_capture.h"
#include "platform/sim/sim_virtual_displays.h"
#include "platform/sim/sim_workspace.h"

namespace hb {

// The in-memory desktop. Tests reach the sim objects through these typed pointers;
// the Desktop members own them.
struct SimDesktop final : Desktop {
    SimPermissions* simPermissions = nullptr;
    SimDisplays* simDisplays = nullptr;
    SimDisplayModes* simModes = nullptr;
    SimDisplayConfigurator* simConfigurator = nullptr;
    SimVirtualDisplays* simVirtualDisplays = nullptr;
    SimColorTransfer* simColors = nullptr;
    SimShieldingWindows* simShields = nullptr;
    SimEventSink* simEvents = nullptr;
    SimKeyboardLayout* simLayout = nullptr;
    SimScreenCapture* simCapture = nullptr;
    SimCompression* simCompression = nullptr; // none when the desktop uses the real encoders
    SimCursor* simCursor = nullptr;
    SimProbeWindows* simProbeWindows = nullptr;
    SimSoundCapture* simSound = nullptr;
    SimPasteboard* simPasteboard = nullptr;
    SimAccessibility* simAccessibility = nullptr;
    SimWorkspace* simWorkspace = nullptr;
};

// The display facilities over the desktop's SimDisplays: modes, transactions,
// virtual displays, colour tables, shielding windows.
void addSimDisplayFacilities(SimDesktop& desktop);

std::unique_ptr<SimDesktop> makeSimDesktopWith(Runtime& runtime, bool trusted = true, bool screen = true);

} // namespace hb
