// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_desktop.h"

#include "platform/linux/linux_video_compression.h"

namespace hb {

void addSimDisplayFacilities(SimDesktop& desktop) {
    SimDisplays& displays = *desktop.simDisplays;
    auto modes = std::make_unique<SimDisplayModes>(displays);
    desktop.simModes = modes.get();
    desktop.modes = std::move(modes);
    auto configurator = std::make_unique<SimDisplayConfigurator>(displays);
    desktop.simConfigurator = configurator.get();
    desktop.configurator = std::move(configurator);
    auto virtualDisplays = std::make_unique<SimVirtualDisplays>(displays);
    desktop.simVirtualDisplays = virtualDisplays.get();
    desktop.virtualDisplays = std::move(virtualDisplays);
    auto colors = std::make_unique<SimColorTransfer>(displays);
    desktop.simColors = colors.get();
    desktop.colorTransfer = std::move(colors);
    auto shields = std::make_unique<SimShieldingWindows>();
    desktop.simShields = shields.get();
    desktop.shields = std::move(shields);
}

std::unique_ptr<SimDesktop> makeSimDesktopWith(Runtime& runtime, bool trusted, bool screen) {
    auto desktop = std::make_unique<SimDesktop>();
    desktop->backend = "sim";
    auto permissions = std::make_unique<SimPermissions>(trusted, screen);
    desktop->simPermissions = permissions.get();
    desktop->permissions = std::move(permissions);
    auto displays = std::make_unique<SimDisplays>();
    desktop->simDisplays = displays.get();
    desktop->displays = std::move(displays);
    auto events = std::make_unique<SimEventSink>();
    desktop->simEvents = events.get();
    desktop->eventSink = std::move(events);
    auto layout = std::make_unique<SimKeyboardLayout>();
    desktop->simLayout = layout.get();
    desktop->keyboardLayout = std::move(layout);
    auto probes = std::make_unique<SimProbeWindows>();
    desktop->simProbeWindows = probes.get();
    auto capture = std::make_unique<SimScreenCapture>(runtime, *desktop->simDisplays, probes.get());
    desktop->simCapture = capture.get();
    desktop->capture = std::move(capture);
    desktop->probeWindows = std::move(probes);
    auto compression = std::make_unique<SimCompression>();
    desktop->simCompression = compression.get();
    desktop->compression = std::move(compression);
    auto cursor = std::make_unique<SimCursor>(*desktop->simEvents);
    desktop->simCursor = cursor.get();
    desktop->cursor = std::move(cursor);
    auto sound = std::make_unique<SimSoundCapture>();
    desktop->simSound = sound.get();
    desktop->sound = std::move(sound);
    auto pasteboard = std::make_unique<SimPasteboard>();
    desktop->simPasteboard = pasteboard.get();
    desktop->pasteboard = std::move(pasteboard);
    auto accessibility = std::make_unique<SimAccessibility>();
    desktop->simAccessibility = accessibility.get();
    desktop->accessibility = std::move(accessibility);
    auto workspace = std::make_unique<SimWorkspace>();
    desktop->simWorkspace = workspace.get();
    desktop->workspace = std::move(workspace);
    addSimDisplayFacilities(*desktop);
    return desktop;
}

std::unique_ptr<Desktop> makeSimDesktop(Runtime& runtime, const Environment& env, std::string& whyNot) {
    auto flag = [&](const char* name) { return env.get(name).value_or("1") != "0"; };
    auto desktop = makeSimDesktopWith(runtime, flag("HOSTBRIDGE_SIM_AX"), flag("HOSTBRIDGE_SIM_SCREEN"));
    // A running hostbridge on the sim desktop has something to hear.
    desktop->simSound->tone = true;
    desktop->simPermissions->promptLog = env.get("HOSTBRIDGE_SIM_PROMPT_LOG").value_or("");
    // The program's sim screen moves by itself and goes through the real encoders.
    desktop->simCapture->autoDeliver = true;
    desktop->compression = makeLinuxVideoCompression();
    desktop->simCompression = nullptr;
    return desktop;
}

} // namespace hb
