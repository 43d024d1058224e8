// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/environment.h"
#include "platform/x11/x11_restore_guard.h"
#include "runtime/host_bridge.h"
#include "runtime/main_loop.h"
#include "runtime/process_end.h"
#include "runtime/serial_queue.h"
#include "runtime/signal_watcher.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main() {
    // The same program, started by itself to put the X displays back after it ends.
    if (std::getenv(hb::restoreGuardVariable)) return hb::runX11RestoreGuard();
    if (isatty(STDOUT_FILENO))
        std::fputs("hostbridge: this program speaks binary frames to the Halvek server on standard output; to type "
                   "commands and read its answers as text, use scripts/run-hostbridge\n",
                   stderr);
    // A closed standard output must fail the write, not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Before any thread exists, so every thread inherits the mask.
    hb::SignalWatcher::blockEndSignals();

    hb::SystemClock clock;
    hb::MainLoop mainLoop(clock);
    hb::SerialQueue background("background", clock);
    hb::Runtime runtime{mainLoop, background, clock, [&clock](const std::string& label) -> std::unique_ptr<hb::Queue> {
                            return std::make_unique<hb::SerialQueue>(label, clock);
                        }};
    hb::RealProcessEnd end;
    hb::Environment env = hb::Environment::current();

    // Decided before the first frame: a desktop that is not there is an exit status the
    // server understands, not a picture that pretends.
    auto choice = hb::chooseDesktop(runtime, env);
    if (!choice.message.empty()) std::fprintf(stderr, "%s\n", choice.message.c_str());
    if (!choice.desktop) return choice.status;

    auto bridge = std::make_unique<hb::HostBridge>(runtime, env, std::move(choice.desktop), end, STDIN_FILENO,
                                                   STDOUT_FILENO);
    mainLoop.async([&] { bridge->start(); });
    mainLoop.run();
    return 0;
}
