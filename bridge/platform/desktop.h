// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb {

// Everything hostbridge uses of the computer, one object per back-end.
// The factories below are the only place that knows which back-ends exist.
struct Desktop {
    std::string backend; // the name HOSTBRIDGE_BACKEND gives it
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

// A back-end's factory: the desktop, or nullptr and in `whyNot` a short reason (no
// "hostbridge:" prefix, no line end) when it cannot start.
using DesktopFactory =
    std::function<std::unique_ptr<Desktop>(Runtime& runtime, const Environment& env, std::string& whyNot)>;

// The in-memory desktop of the tests; chosen when no display is named, or when forced.
// HOSTBRIDGE_SIM_AX and HOSTBRIDGE_SIM_SCREEN ("0" or "1", default "1") set its grants;
// HOSTBRIDGE_SIM_PROMPT_LOG names a file that records each accessibility prompt. Never fails.
std::unique_ptr<Desktop> makeSimDesktop(Runtime& runtime, const Environment& env, std::string& whyNot);
// The X server named by DISPLAY; nullptr when DISPLAY is unset or the server cannot be reached.
std::unique_ptr<Desktop> makeX11Desktop(Runtime& runtime, const Environment& env, std::string& whyNot);
// The wlroots compositor (sway and its relatives) named by WAYLAND_DISPLAY; nullptr when it
// offers not all of screencopy, virtual pointer and keyboard, output management and data control.
std::unique_ptr<Desktop> makeWlrootsDesktop(Runtime& runtime, const Environment& env, std::string& whyNot);
// GNOME on Wayland through mutter's remote-desktop, screen-cast and display-config
// interfaces on the session bus, else through the desktop portal (which asks the user;
// HOSTBRIDGE_GNOME_ROUTE=portal goes there directly); nullptr and a reason when neither
// can be used.
std::unique_ptr<Desktop> makeGnomeDesktop(Runtime& runtime, const Environment& env, std::string& whyNot);

struct Backend {
    std::string name;
    DesktopFactory make;
};
// The back-ends built into this program.
const std::vector<Backend>& builtBackends();

// Exit statuses of a failed choice (sysexits' EX_USAGE and EX_UNAVAILABLE).
inline constexpr int unknownBackendStatus = 64;
inline constexpr int unavailableDesktopStatus = 69;

struct DesktopChoice {
    std::unique_ptr<Desktop> desktop; // nullptr when the choice failed
    int status = 0;                   // with no desktop: unknownBackendStatus or unavailableDesktopStatus
    std::string message;              // one line for standard error, "" for none
};

// HOSTBRIDGE_BACKEND names the back-end when set and not empty; one that cannot start is
// a failure, never a reason to take another. Otherwise: a Wayland display goes to "gnome"
// in a GNOME session, else to "wlroots", else (the compositor lacks its protocols) to
// "x11" when DISPLAY is set; an X display goes to "x11"; a named display that cannot be
// reached is a failure. Only when no display is named at all is it "sim", and the
// message says so.
DesktopChoice chooseDesktop(Runtime& runtime, const Environment& env,
                            const std::vector<Backend>& backends = builtBackends());

} // namespace hb
