// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/color_transfer.h"
#include "platform/cursor.h"
#include "platform/display_modes.h"
#include "platform/gnome/gnome_displays.h"
#include "platform/permissions.h"
#include "platform/probe_window.h"
#include "platform/shielding_windows.h"

#include <cstdio>

namespace hb {

// The compositor grants its own remote-desktop and screen-cast sessions without a
// prompt; reaching them at all is the grant (the portal asks when they are not).
class GnomePermissions final : public Permissions {
public:
    bool accessibilityTrusted(bool) override { return true; }
    bool screenRecordingAllowed() override { return true; }
    void requestScreenRecording() override {}
};

// Display modes as a display list reads them (the configuration's, or the portal's).
template <typename Displays>
class GnomeDisplayModes final : public DisplayModes {
public:
    explicit GnomeDisplayModes(Displays& displays) : displays_(displays) {}
    std::optional<DisplayMode> currentMode(DisplayID id) override { return displays_.currentMode(id); }
    std::vector<DisplayMode> allModes(DisplayID id) override { return displays_.allModes(id); }

private:
    Displays& displays_;
};

// The portal's screen casts draw the pointer in and report neither its place nor its shape.
class GnomePortalCursor final : public Cursor {
public:
    std::optional<Point> position() override { return std::nullopt; }
    std::optional<CursorImage> image() override { return std::nullopt; }
};

// Colour tables: mutter keeps them to itself (its night light owns them), and a
// headless or virtual monitor has no CRTC to take one. Every change is refused, and
// the first refusal says so on stderr: the curtain cannot close on this desktop.
class GnomeColorTransfer final : public ColorTransfer {
public:
    bool setFormula(DisplayID, const TransferFormula&, const TransferFormula&, const TransferFormula&) override {
        if (!told_) std::fprintf(stderr, "hostbridge: this desktop does not let its screens be darkened\n");
        told_ = true;
        return false;
    }
    void restoreSystemColors() override {}

private:
    bool told_ = false;
};

// A Wayland client cannot put a window above everything nor keep it out of the
// screen cast: no covering window, so the curtain reports that it cannot close.
class GnomeShieldingWindows final : public ShieldingWindows {
public:
    std::unique_ptr<ShieldingWindow> cover(const Rect&) override { return nullptr; }
    void becomeAccessory() override {}
};

// Nor can it place the latency probe's square at a chosen spot above the others: mutter
// offers no layer above windows to clients, and its remote-desktop interfaces draw
// nothing. Every probe is answered with that.
class GnomeProbeWindows final : public ProbeWindows {
public:
    std::unique_ptr<ProbeWindow> make(Rect) override { return nullptr; }
    std::string unavailable() const override {
        return "GNOME does not let an application put a square above the other windows";
    }
};

} // namespace hb
