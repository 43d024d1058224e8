// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_configuration.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_restore_guard.h"

#include <X11/extensions/Xrandr.h>

#include <functional>

namespace hb {

// Configuration transactions as RandR CRTC changes, applied together inside a server
// grab so that no client sees a half-made arrangement. A mirror puts the mirroring
// output at its master's origin, scaled onto the master's size where the server
// supports CRTC transforms and unscaled where it does not. The arrangement is shifted
// so its top-left corner stays at the root window's origin, since X has no negative
// coordinates.
// X keeps these changes after the process ends. Main thread only.
class X11DisplayConfigurator final : public DisplayConfigurator {
public:
    // Owns the restore guard that it and the other X display facilities tell before a change.
    X11DisplayConfigurator(X11Connection& x, std::unique_ptr<X11RestoreGuard> guard)
        : x_(x), guard_(std::move(guard)) {}
    X11RestoreGuard* guard() const { return guard_.get(); }

    // Called after every change this process makes, so cached display state is read anew
    // without waiting for the server's notification.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }
    void changed() {
        if (changed_) changed_();
    }

    std::unique_ptr<DisplayConfiguration> begin() override;

    struct Change {
        enum class Kind { mode, mirror, origin, off } kind;
        RROutput output = 0;
        RRMode mode = 0;
        RROutput master = 0;
        int32_t x = 0, y = 0;
    };
    // Applies the changes in one grab; false (and the previous arrangement kept) when
    // any of them cannot be made.
    bool apply(const std::vector<Change>& changes);
    // Turns an output off on its own (used for the virtual display going away).
    bool turnOff(RROutput output);

private:
    X11Connection& x_;
    std::unique_ptr<X11RestoreGuard> guard_;
    std::function<void()> changed_;
};

} // namespace hb
