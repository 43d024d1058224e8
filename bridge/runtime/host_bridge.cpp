// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/host_bridge.h"

#include "runtime/signal_watcher.h"

#include <condition_variable>
#include <mutex>

namespace hb {

namespace {
// Waits up to `limit` seconds for the jobs already on `queue`, so frames sent just
// before the end (a status, a last picture) still leave.
void drain(Queue& queue, double limit) {
    auto state = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto done = std::make_shared<bool>(false);
    queue.async([state, done] {
        std::lock_guard lock(state->first);
        *done = true;
        state->second.notify_all();
    });
    std::unique_lock lock(state->first);
    state->second.wait_for(lock, std::chrono::duration<double>(limit), [&] { return *done; });
}

// A changed display is captured once the system has settled it: at once where its new
// settings are in place when asked for (X11's RandR).
double settleTime(VirtualDisplays& displays) {
    return displays.has(VirtualDisplays::Feature::settlesLater) ? 1.0 : 0.05;
}
} // namespace

HostBridge::HostBridge(Runtime& runtime, const Environment& env, std::unique_ptr<Desktop> desktop, ProcessEnd& end,
                       int in, int out)
    : runtime_(runtime),
      lifecycle_(runtime, end),
      outQueue_(runtime.makeQueue("out")),
      writer_(*outQueue_, out, [this] { lifecycle_.leaveSoon(lifecycle_.exitWith(0)); }),
      desktop_(std::move(desktop)),
      virtualScreen_({*desktop_->displays, *desktop_->modes, *desktop_->configurator, *desktop_->virtualDisplays},
                     displays_, shared_, fit_, lifecycle_, runtime.main, runtime.clock, env),
      displays_(*desktop_->displays, shared_, writer_, runtime.main),
      pointer_(*desktop_->eventSink, *desktop_->displays, runtime.clock),
      probe_(*desktop_->probeWindows, displays_, probeClock_, runtime.main, writer_),
      layout_(*desktop_->keyboardLayout),
      keyboard_(*desktop_->eventSink, layout_, runtime.main),
      probeClock_(runtime.clock, writer_),
      audio_(runtime, *desktop_->sound, *desktop_->displays, *desktop_->permissions, shared_, writer_),
      clipboard_(*desktop_->pasteboard, writer_, runtime.main),
      focusWatcher_(runtime, *desktop_->accessibility, *desktop_->permissions, displays_, writer_),
      pointerReports_(*desktop_->cursor, displays_, [this] { return pointer_.ownMoveAt(); }, writer_, runtime.main,
                      runtime.clock),
      streamer_(runtime, Streamer::Services{*desktop_->capture, *desktop_->compression, *desktop_->permissions,
                                            displays_, shared_, writer_, probeClock_, pointerReports_,
                                            [this] { return fit_.modeChangedAt; }, env.has("OSTRANE_DEBUG"),
                                            settleTime(*desktop_->virtualDisplays)}),
      apps_(*desktop_->workspace, writer_, runtime.main),
      curtains_(*desktop_->displays, *desktop_->colorTransfer, *desktop_->shields, shared_, virtualScreen_, writer_),
      fitting_(*desktop_->modes, *desktop_->configurator, displays_, virtualScreen_, curtains_, fit_, writer_,
               runtime.clock),
      ops_{pointer_, keyboard_, pointerReports_, probe_,         streamer_, displays_,
           fitting_, clipboard_, focusWatcher_,  audio_,         apps_},
      commands_(ops_, shared_, runtime.main),
      permissions_(*desktop_->permissions, shared_, writer_, ops_.stream),
      reader_(in, runtime.main, [this](const nlohmann::json& c) { commands_.handle(c); },
              [this] { lifecycle_.leaveSoon(lifecycle_.exitWith(0)); }) {
    shared_.prompt = !env.has("HELPER_NO_PROMPT");
    displays_.attach(&virtualScreen_, &ops_.fitting);
    virtualScreen_.setStream(&ops_.stream);
    fitting_.setStream(&ops_.stream);
    lifecycle_.setButtons(&ops_.pointer);
    focusWatcher_.attach(&ops_.pointer);
    if (auto* timings = streamer_.timings())
        writer_.timeWrites([timings](uint8_t type, double seconds) {
            if (type == frame::video) timings->add(PictureTimings::write, seconds);
        });
    lifecycle_.setBeforeFinish([this] {
        if (!outQueue_->isCurrent()) drain(*outQueue_, 0.5);
    });
}

void HostBridge::start() {
    permissions_.checkAtStart();
    permissions_.emitStatus();
    // Watching first: a change between the first list and the subscription would be lost.
    ops_.displays.watchReconfiguration();
    ops_.displays.emitDisplays();
    permissions_.schedule(runtime_.main);
    SignalWatcher::start([this](int sig) { lifecycle_.leaveSoon(lifecycle_.dieOf(sig)); });
    reader_.start();
}

} // namespace hb
