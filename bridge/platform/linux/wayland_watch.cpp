// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland_watch.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace hb {

std::unique_ptr<WaylandWatch> WaylandWatch::start(const std::string& display, std::function<void()> lost) {
    if (display.empty()) return nullptr;
    std::unique_ptr<WaylandWatch> watch(new WaylandWatch());
    watch->display_ = wl_display_connect(display.c_str());
    watch->wake_ = eventfd(0, EFD_CLOEXEC);
    if (!watch->display_ || watch->wake_ < 0) return nullptr;
    watch->lost_ = std::move(lost);
    watch->thread_ = std::thread([w = watch.get()] { w->run(); });
    return watch;
}

WaylandWatch::~WaylandWatch() {
    if (thread_.joinable()) {
        uint64_t one = 1;
        ssize_t ignored = write(wake_, &one, sizeof one);
        (void)ignored;
        thread_.join();
    }
    if (wake_ >= 0) close(wake_);
    if (display_) wl_display_disconnect(display_);
}

void WaylandWatch::run() {
    for (;;) {
        // Nothing was asked of the compositor, so it says little; what it says is read
        // only to notice a broken connection.
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) break;
        pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & (POLLERR | POLLHUP)) break;
        if (fds[0].revents & POLLIN && wl_display_dispatch(display_) < 0) break;
    }
    lost_();
}

} // namespace hb
