// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_cast_session.h"
#include "platform/gnome/gnome_input.h"

#include <memory>
#include <string>
#include <vector>

namespace hb {

// One monitor the portal shares: its PipeWire node and place on the desktop.
struct PortalStream {
    uint32_t node = 0;
    Rect bounds;
};

// A remote-desktop session through the desktop portal (org.freedesktop.portal.
// RemoteDesktop with ScreenCast sources), for desktops whose own interfaces are out of
// reach. The desktop asks the user to allow it; the screen-cast choice is remembered
// through a restore token kept in `tokenFile`, which skips the question next time where
// the desktop honours it. Every monitor is shared, with the pointer drawn in. Main thread.
class GnomePortalSession final : public GnomeInput {
public:
    // Waits for the user's answer; nothing and a reason when refused or unreachable.
    static std::unique_ptr<GnomePortalSession> start(GnomeBus& bus, const std::string& tokenFile, std::string& whyNot);
    ~GnomePortalSession() override;

    const std::vector<PortalStream>& streams() const { return streams_; }
    // The portal's object path of this session (its Closed signal comes from there).
    const std::string& path() const { return session_; }
    // A source for one shared monitor: its node through the portal's PipeWire remote.
    std::unique_ptr<GnomeCastSource> source(size_t index) const;

    bool moveTo(Point p) override;
    bool button(int evdevButton, bool down) override;
    bool scrollSteps(bool vertical, int steps) override;
    bool keycode(uint32_t evdevKey, bool down) override;
    bool keysym(uint32_t sym, bool down) override;

private:
    explicit GnomePortalSession(GnomeBus& bus) : bus_(bus) {}
    bool notify(const char* method, GVariant* args);

    GnomeBus& bus_;
    std::string session_;
    std::vector<PortalStream> streams_;
    int remote_ = -1;
};

} // namespace hb
