// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event_sink.h"
#include "platform/gnome/gnome_keymap.h"
#include "platform/gnome/gnome_input.h"
#include "runtime/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace hb {

// Synthetic input through a remote-desktop session (mutter's or the portal's): absolute pointer motion,
// buttons, discrete wheel steps, keys by their evdev code where the layout has their
// position and by keysym otherwise. Text is typed by keysym; characters the keyboard
// layout cannot type go through the clipboard and a Control+V, and the clipboard's
// text is put back afterwards; a session without a clipboard cannot type them.
class GnomeEventSink final : public EventSink {
public:
    // `seen` tells where the pointer was last seen on the screen, where something watches it.
    GnomeEventSink(GnomeInput& session, GnomeKeymap& keymap, std::function<std::optional<Point>()> seen = {})
        : session_(session), keymap_(keymap), seen_(std::move(seen)) {}

    bool post(const InputEvent& event) override;
    // Where it was seen, else where this process put it last: a Wayland client cannot ask.
    Point cursor() override;
    double doubleClickInterval() override;
    void pause(double seconds) override;
    bool canNotifyDock() override { return false; }
    void notifyDock(const std::string&) override {}
    void openApplication(const std::string&) override {}

private:
    bool key(const InputEvent& e, bool down);
    void text(const std::u16string& units);
    void paste(const std::u16string& run);
    void holdModifiers(uint64_t flags);

    GnomeInput& session_;
    GnomeKeymap& keymap_;
    std::function<std::optional<Point>()> seen_;
    Point position_;
    std::vector<uint32_t> heldModifiers_;
    double scrollX_ = 0;
    double scrollY_ = 0;
};

} // namespace hb
