#pragma once

#include "platform/event_sink.h"
#include "platform/gnome/gnome_keymap.h"
#include "platform/gnome/gnome_input.h"
#include "runtime/clock.h"

#include <cstdint>
#include <vector>

namespace hb {

// Synthetic input through a remote-desktop session (mutter's or the portal's): absolute pointer motion,
// buttons, discrete wheel steps, keys by their evdev code where the layout has their
// position and by keysym otherwise. Text is typed by keysym; characters the keyboard
// layout cannot type go through the clipboard and a Control+V, and the clipboard's
// text is put back afterwards; a session without a clipboard cannot type them.
class GnomeEventSink final : public EventSink {
public:
    GnomeEventSink(GnomeInput& session, GnomeKeymap& keymap) : session_(session), keymap_(keymap) {}

    bool post(const InputEvent& event) override;
    Point cursor() override { return position_; }
    double doubleClickInterval() override;
    void pause(double seconds) override;
    bool canNotifyDock() override { return false; }
    void notifyDock(const std::string&) override {}
    void openApplication(const std::string&) override {}

    // Where the pointer reporter saw the pointer last.
    void pointerSeenAt(Point p) { position_ = p; }

private:
    bool key(const InputEvent& e, bool down);
    void text(const std::u16string& units);
    void paste(const std::u32string& run);
    void holdModifiers(uint64_t flags);

    GnomeInput& session_;
    GnomeKeymap& keymap_;
    Point position_;
    std::vector<uint32_t> heldModifiers_;
    double scrollX_ = 0;
    double scrollY_ = 0;
};

} // namespace hb
