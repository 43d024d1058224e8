// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/process_end.h"

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace hb {

void RealProcessEnd::exit(int status) {
    // _exit: worker threads are still running, so static destructors must not run.
    ::_exit(status);
}

void RealProcessEnd::dieOf(int sig) {
    std::signal(sig, SIG_DFL);
    // Directed at this thread: a process-wide signal could be taken by the sigwait
    // thread instead. The end signals are blocked in every thread, so unblocking
    // here lets the pending one take its default action.
    ::pthread_kill(::pthread_self(), sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::_exit(128 + sig);
}

} // namespace hb
