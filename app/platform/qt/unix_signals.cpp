// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/unix_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace halvek {

namespace {
int signalPipe[2] = {-1, -1};

void handler(int) {
    char byte = 1;
    ssize_t ignored = ::write(signalPipe[1], &byte, 1);
    (void)ignored;
}
} // namespace

UnixSignals::UnixSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
    auto* note = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(note, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (onSignal_) onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

UnixSignals::~UnixSignals() {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
}

} // namespace halvek
