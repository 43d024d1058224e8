// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/curtain.h"
#include "displays/display_fit.h"
#include "displays/display_list.h"
#include "displays/fit_state.h"
#include "displays/virtual_screen.h"
#include "input/keyboard.h"
#include "input/layout.h"
#include "input/pointer.h"
#include "platform/desktop.h"
#include "runtime/commands.h"
#include "runtime/command_reader.h"
#include "runtime/frame_writer.h"
#include "runtime/lifecycle.h"
#include "runtime/no_operations.h"
#include "runtime/permission_poll.h"
#include "runtime/serial_queue.h"
#include "runtime/shared_state.h"
#include "services/app_launcher.h"
#include "services/audio_streamer.h"
#include "services/clipboard.h"
#include "services/focus_watcher.h"
#include "stream/pointer_reporter.h"
#include "stream/probe.h"
#include "stream/probe_clock.h"
#include "stream/streamer.h"

#include <memory>

namespace hb {

// The process-wide state of hostbridge: made once in main, in this order, and kept
// until the process ends. Everything else receives the parts it needs by reference.
class HostBridge {
public:
    // `desktop` is the back-end chosen for this run (chooseDesktop).
    HostBridge(Runtime& runtime, const Environment& env, std::unique_ptr<Desktop> desktop, ProcessEnd& end, int in,
               int out);

    // Start-up after the state exists: permission checks, status and display list,
    // reconfiguration handler, permission poll, end signals, command reader.
    void start();

    Lifecycle& lifecycle() { return lifecycle_; }
    Commands& commands() { return commands_; }
    SharedState& shared() { return shared_; }
    Emitter& output() { return writer_; }
    Desktop& desktop() { return *desktop_; }
    Pointer& pointer() { return pointer_; }
    Streamer& streamer() { return streamer_; }

private:
    Runtime& runtime_;
    Lifecycle lifecycle_;
    std::unique_ptr<Queue> outQueue_;
    FrameWriter writer_;
    SharedState shared_;
    std::unique_ptr<Desktop> desktop_;
    NoOperations none_;
    VirtualScreen virtualScreen_;
    DisplayList displays_;
    Pointer pointer_;
    Probe probe_;
    Layout layout_;
    Keyboard keyboard_;
    FitState fit_;
    ProbeClock probeClock_;
    AudioStreamer audio_;
    Clipboard clipboard_;
    FocusWatcher focusWatcher_;
    PointerReporter pointerReports_;
    Streamer streamer_;
    AppLauncher apps_;
    Curtain curtains_;
    DisplayFit fitting_;
    Operations ops_;
    Commands commands_;
    PermissionPoll permissions_;
    CommandReader reader_;
};

} // namespace hb
