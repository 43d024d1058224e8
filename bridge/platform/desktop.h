#pragma once

#include "platform/accessibility.h"
#include "platform/color_transfer.h"
#include "platform/cursor.h"
#include "platform/display_configuration.h"
#include "platform/display_modes.h"
#include "platform/displays.h"
#include "platform/environment.h"
#include "platform/event_sink.h"
#include "platform/keyboard_layout.h"
#include "platform/pasteboard.h"
#include "platform/permissions.h"
#include "platform/probe_window.h"
#include "platform/screen_capture.h"
#include "platform/shielding_windows.h"
#include "platform/sound_capture.h"
#include "platform/video_compression.h"
#include "platform/virtual_displays.h"
#include "platform/workspace.h"
#include "runtime/runtime.h"

#include <memory>
#include <string>

namespace hb {

// Everything hostbridge uses of the computer, one object per back-end.
// The factories below are the only place that knows which back-ends exist.
struct Desktop {
    std::string backend; // "sim" or "x11"
    std::unique_ptr<Permissions> permissions;
    std::unique_ptr<DisplayServices> displays;
    // Display modes, arrangement, virtual displays and the curtain's facilities.
    std::unique_ptr<DisplayModes> modes;
    std::unique_ptr<DisplayConfigurator> configurator;
    std::unique_ptr<VirtualDisplays> virtualDisplays;
    std::unique_ptr<ColorTransfer> colorTransfer;
    std::unique_ptr<ShieldingWindows> shields;
    std::unique_ptr<EventSink> eventSink;
    std::unique_ptr<KeyboardLayout> keyboardLayout;
    std::unique_ptr<ScreenCapture> capture;
    std::unique_ptr<VideoCompression> compression;
    std::unique_ptr<Cursor> cursor;
    std::unique_ptr<ProbeWindows> probeWindows;
    std::unique_ptr<SoundCapture> sound;
    std::unique_ptr<Pasteboard> pasteboard;
    std::unique_ptr<Accessibility> accessibility;
    std::unique_ptr<Workspace> workspace;

    virtual ~Desktop() = default;
};

// The in-memory desktop of the tests, also the fallback when no X server answers.
// HOSTBRIDGE_SIM_AX and HOSTBRIDGE_SIM_SCREEN ("0" or "1", default "1") set its grants;
// HOSTBRIDGE_SIM_PROMPT_LOG names a file that records each accessibility prompt.
std::unique_ptr<Desktop> makeSimDesktop(Runtime& runtime, const Environment& env);
// nullptr when the X server named by DISPLAY cannot be reached.
std::unique_ptr<Desktop> makeX11Desktop(Runtime& runtime, const Environment& env);
// GNOME on Wayland through mutter's remote-desktop, screen-cast and display-config
// interfaces on the session bus, else through the desktop portal (which asks the user;
// HOSTBRIDGE_GNOME_ROUTE=portal goes there directly); nullptr and a reason when neither
// can be used.
std::unique_ptr<Desktop> makeGnomeDesktop(Runtime& runtime, const Environment& env, std::string& whyNot);
// HOSTBRIDGE_BACKEND ("sim", "x11" or "gnome") when set, else gnome on a GNOME Wayland
// session, else x11 when DISPLAY reaches a server, else sim.
std::unique_ptr<Desktop> chooseDesktop(Runtime& runtime, const Environment& env);

} // namespace hb
