// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event_sink.h"
#include "platform/x11/spare_keycodes.h"
#include "platform/x11/x11_keymap.h"
#include "runtime/clock.h"
#include "runtime/queue.h"

#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace hb {

// Synthetic input through XTest. Moves and buttons as they are; scroll pixels become
// wheel clicks (buttons 4/5 and 6/7, about 3 clicks per 160 pixels, remainders kept);
// keys by position or keysym with the event's modifiers held around them; Unicode text
// through the keymap, or through spare keycodes mapped for the character and restored
// once idle; media keys through the XF86 keysyms. Gestures have no X counterpart and
// post nothing. The shell's "show desktop" toggles the EWMH showing-desktop state; its
// other actions have no counterpart. Main thread only.
class X11EventSink final : public EventSink {
public:
    X11EventSink(Display* display, X11Keymap& keymap, Queue& main, const Clock& clock);
    ~X11EventSink() override;

    bool post(const InputEvent& event) override;
    Point cursor() override;
    // The X resource "multiClickTime" (milliseconds) when set, else 0.5 s.
    double doubleClickInterval() override;
    void pause(double seconds) override;
    bool canNotifyDock() override { return true; }
    void notifyDock(const std::string& notification) override;
    void openApplication(const std::string&) override {}

private:
    struct KeyAt {
        unsigned keycode;
        bool shift;
    };

    bool move(const InputEvent& e);
    bool button(const InputEvent& e, bool down);
    void scroll(const InputEvent& e);
    bool key(const InputEvent& e, bool down);
    void text(const std::u16string& text);
    bool media(const InputEvent& e);
    // Holds exactly the modifier keys that `flags` names.
    void holdModifiers(uint64_t flags);
    std::optional<KeyAt> existingKey(uint32_t keysym);
    // The keymap's own key for `keysym`, else a spare keycode mapped for it.
    std::optional<KeyAt> keyFor(uint32_t keysym);
    void tap(const KeyAt& key);
    void restoreIdle();
    void restore(const std::vector<unsigned>& keycodes);

    Display* display_;
    X11Keymap& keymap_;
    Queue& main_;
    const Clock& clock_;
    SpareKeycodes spares_;
    Timer restoreTimer_;
    std::vector<unsigned> heldModifiers_;
    double scrollX_ = 0;
    double scrollY_ = 0;
};

} // namespace hb
