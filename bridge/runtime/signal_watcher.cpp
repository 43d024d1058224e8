// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/signal_watcher.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace hb {

namespace {
sigset_t endSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}
} // namespace

void SignalWatcher::blockEndSignals() {
    sigset_t set = endSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SignalWatcher::start(std::function<void(int)> onSignal) {
    std::thread([onSignal = std::move(onSignal)] {
        sigset_t set = endSignals();
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) == 0) onSignal(sig);
        }
    }).detach();
}

} // namespace hb
