// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

struct wl_display;

namespace hb {

// A connection to the Wayland compositor held only to notice that it went away, for
// back-ends that reach the desktop by other roads (the desktop portal). `lost` runs on
// the watch's own thread when the connection breaks; it is expected to end the process.
class WaylandWatch {
public:
    // `display` as WAYLAND_DISPLAY names it; nullptr when it cannot be reached.
    static std::unique_ptr<WaylandWatch> start(const std::string& display, std::function<void()> lost);
    ~WaylandWatch();
    WaylandWatch(const WaylandWatch&) = delete;
    WaylandWatch& operator=(const WaylandWatch&) = delete;

private:
    WaylandWatch() = default;
    void run();

    wl_display* display_ = nullptr;
    int wake_ = -1;
    std::function<void()> lost_;
    std::thread thread_;
};

} // namespace hb
