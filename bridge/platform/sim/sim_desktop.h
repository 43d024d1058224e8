#pragma once

#include "platform/desktop.h"
#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_displays.h"
#include "platform/sim/sim_event_sink.h"
#include "platform/sim/sim_keyboard_layout.h"
#include "platform/sim/sim_pasteboard.h"
#include "platform/sim/sim_permissions.h"
#include "platform/sim/sim_sound_capture.h"
#include "platform/sim/sim_workspace.h"

namespace hb {

// The in-memory desktop. Tests reach the sim objects through these typed pointers;
// the Desktop members own them.
struct SimDesktop final : Desktop {
    SimPermissions* simPermissions = nullptr;
    SimDisplays* simDisplays = nullptr;
    SimEventSink* simEvents = nullptr;
    SimKeyboardLayout* simLayout = nullptr;
    SimSoundCapture* simSound = nullptr;
    SimPasteboard* simPasteboard = nullptr;
    SimAccessibility* simAccessibility = nullptr;
    SimWorkspace* simWorkspace = nullptr;
};

std::unique_ptr<SimDesktop> makeSimDesktopWith(Runtime& runtime, bool trusted = true, bool screen = true);

} // namespace hb
