// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "runtime/queue.h"

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hb {

// Displays from XRandR: every output is a display, named by its XID. An output with a
// CRTC is active; a second active output on the same area as an earlier one mirrors it,
// and every output at the origin of one of our virtual displays mirrors that one.
// Coordinates are the root window's. The main display is the primary output, else the
// first active one. Names come from the EDID monitor name, else the output name; the
// vendor from the EDID manufacturer id, or 7290 for outputs marked "HALVEK_VIRTUAL".
//
// Changes reach us on a watcher thread with its own connection (so no one else's event
// queue is read and nothing polls): it marks the cached state stale at once and posts
// the notification to the main queue. All members but the constructor and destructor
// run on the main thread.
class X11Displays final : public DisplayServices {
public:
    X11Displays(Display* display, std::string displayName, Queue& main);
    ~X11Displays() override;

    DisplayID mainDisplay() override;
    std::vector<DisplayID> onlineDisplays() override;
    std::vector<DisplayID> activeDisplays() override;
    Rect bounds(DisplayID id) override;
    Size pixelSize(DisplayID id) override;
    double refreshRate(DisplayID id) override;
    DisplayID mirrorOf(DisplayID id) override;
    uint32_t vendor(DisplayID id) override;
    std::vector<ScreenInfo> screens() override;
    void onReconfiguration(ReconfigurationHandler handler) override;

    // Drops the cached state, for callers that have just changed the configuration themselves.
    void invalidate() { generation_.fetch_add(1); }

    struct Output {
        DisplayID id = 0;
        std::string name;
        bool connected = false;
        bool active = false; // has a CRTC with a mode
        Rect bounds;
        double refresh = 0;
        DisplayID mirrors = 0;
        uint32_t vendor = 0;
    };
    // The current outputs in RandR's order.
    const std::vector<Output>& outputs();

private:
    const Output* find(DisplayID id);
    void read();
    void watch(Display* events, int eventBase); // on the watcher thread

    Display* display_;
    std::string displayName_;
    Queue& main_;
    bool randr_ = false;
    std::vector<Output> outputs_;
    DisplayID primary_ = 0;
    uint64_t readAt_ = 0;
    std::atomic<uint64_t> generation_{1};
    std::vector<ReconfigurationHandler> handlers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::thread watcher_;
    int wake_[2] = {-1, -1};
};

// Parts of an EDID block: the monitor name descriptor and the manufacturer id.
std::string edidMonitorName(const unsigned char* edid, size_t size);
uint32_t edidVendor(const unsigned char* edid, size_t size);

} // namespace hb
