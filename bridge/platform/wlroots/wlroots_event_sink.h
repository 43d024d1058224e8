// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event_sink.h"
#include "platform/wlroots/wayland_connection.h"
#include "platform/wlroots/wlroots_displays.h"
#include "platform/wlroots/wlroots_keymaps.h"
#include "runtime/clock.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wl_keyboard;
struct xkb_state;
struct zwlr_virtual_pointer_v1;
struct zwp_virtual_keyboard_v1;

namespace hb {

// Synthetic input through the virtual-pointer and virtual-keyboard protocols, on the
// one long-lived connection (the seat drops a client's virtual devices when it goes).
// Moves are absolute in layout coordinates; buttons as they are; scroll pixels become
// wheel clicks with discrete steps (about 3 per 160 pixels, remainders kept), or a
// smooth finger scroll when the event is continuous. Keys go by position in the user's
// keymap with the event's modifiers held around them (the command key stands for
// Control); text and keys the keymap lacks go through a made-up keymap that holds the
// characters, uploaded for the occasion; the user's keymap comes back before the next
// key by position. The user's keymap is the one the seat announces for its keyboards
// (also when the compositor's settings change it, ours included), else xkbcommon's
// default until a keyboard appears. Wayland lets no client read the pointer: its position is the last
// one this sink set, and the sink sets it to the main display's centre when made.
// Gestures and the shell's actions have no counterpart here and post nothing.
// Main thread only.
class WlrootsEventSink final : public EventSink {
public:
    WlrootsEventSink(WaylandConnection& connection, WlrootsDisplays& displays, const Clock& clock);
    ~WlrootsEventSink() override;

    bool post(const InputEvent& event) override;
    Point cursor() override { return position_; }
    // Wayland clients keep this setting to themselves: the common default.
    double doubleClickInterval() override { return 0.4; }
    void pause(double seconds) override;
    bool canNotifyDock() override { return false; }
    void notifyDock(const std::string& notification) override;
    void openApplication(const std::string&) override {}

    const WlrootsKeymaps& keymaps() const { return *keymaps_; }
    // Where the pointer goes, clamped to the layout: also what cursor() reports.
    bool moveTo(Point p);

private:
    bool button(const InputEvent& e, bool down);
    void scroll(const InputEvent& e);
    bool key(const InputEvent& e, bool down);
    void text(const std::u16string& text);
    bool media(const InputEvent& e);
    void holdModifiers(uint64_t flags);
    // Makes sure the keyboard carries the user's keymap.
    bool useUserKeymap();
    bool upload(const std::string& keymap);
    void sendKey(unsigned keycode, bool down);
    // Types keysyms on keys of their own, in chunks the made-up keymaps can hold.
    void typeKeysyms(const std::vector<uint32_t>& keysyms);
    uint32_t now() const;

    WaylandConnection& connection_;
    WlrootsDisplays& displays_;
    const Clock& clock_;
    std::unique_ptr<WlrootsKeymaps> keymaps_;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    bool userKeymapLoaded_ = false;
    // The seat's keyboard, heard for the keymaps it announces.
    wl_keyboard* seatKeyboard_ = nullptr;
    void listenToSeat();
    void announced(const std::string& keymap);
    // The compositor does not follow a virtual keyboard's modifier keys by itself: the
    // state of the user's keymap is kept here and sent along.
    xkb_state* state_ = nullptr;
    uint32_t sentModifiers_[4] = {0, 0, 0, 0};
    std::vector<unsigned> heldModifiers_;
    Point position_;
    double scrollX_ = 0;
    double scrollY_ = 0;
};

} // namespace hb
