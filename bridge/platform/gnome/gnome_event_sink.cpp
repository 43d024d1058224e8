// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_event_sink.h"

#include "input/unicode_text.h"
#include "platform/linux/keysym_text.h"

#include "platform/x11/x11_key_codes.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gio/gio.h>
#include <optional>
#include <thread>

namespace hb {

namespace {

constexpr double defaultDoubleClick = 0.4;

// The command key stands for Control here: the shortcuts a device sends (copy, paste,
// undo) are Control shortcuts on this desktop.
const std::pair<uint64_t, uint32_t> modifierKeys[] = {
    {eventflag::shift, KEY_LEFTSHIFT},
    {eventflag::control, KEY_LEFTCTRL},
    {eventflag::alternate, KEY_LEFTALT},
    {eventflag::command, KEY_LEFTCTRL},
};

} // namespace

bool GnomeEventSink::post(const InputEvent& e) {
    switch (e.type) {
    case eventtype::mouseMoved:
    case eventtype::leftMouseDragged:
    case eventtype::rightMouseDragged: {
        holdModifiers(e.flags);
        if (!session_.moveTo(e.location)) return false;
        position_ = e.location;
        return true;
    }
    case eventtype::leftMouseDown:
    case eventtype::rightMouseDown:
        holdModifiers(e.flags);
        return session_.button(e.button == 1 ? BTN_RIGHT : BTN_LEFT, true);
    case eventtype::leftMouseUp:
    case eventtype::rightMouseUp: {
        bool ok = session_.button(e.button == 1 ? BTN_RIGHT : BTN_LEFT, false);
        holdModifiers(0);
        return ok;
    }
    case eventtype::scrollWheel: {
        // Positive wheel values scroll up (towards the top): negative steps here.
        int vertical = wheelClicks(scrollY_, e.wheel1);
        int horizontal = wheelClicks(scrollX_, e.wheel2);
        if (vertical) session_.scrollSteps(true, -vertical);
        if (horizontal) session_.scrollSteps(false, -horizontal);
        return true;
    }
    case eventtype::keyDown:
        if (e.text.empty()) return key(e, true);
        text(e.text);
        return true;
    case eventtype::keyUp:
        // A Unicode key-down typed its text already.
        return e.text.empty() ? key(e, false) : true;
    case eventtype::systemDefined: {
        uint32_t sym = mediaKeysym(int(e.data1 >> 16));
        if (!sym) return false;
        return session_.keysym(sym, ((e.data1 >> 8) & 0xFF) == 0x0A);
    }
    default: return true; // gestures: no counterpart in the remote-desktop interface
    }
}

bool GnomeEventSink::key(const InputEvent& e, bool down) {
    const X11Key* k = x11Key(e.keyCode);
    if (!k) return false;
    if (down) holdModifiers(e.flags);
    keymap_.refresh();
    auto code = keymap_.evdevCodeOf(k->position);
    bool ok = code ? session_.keycode(*code, down) : session_.keysym(k->keysym, down);
    if (!down) holdModifiers(0);
    return ok;
}

void GnomeEventSink::text(const std::u16string& units) {
    holdModifiers(0);
    keymap_.refresh();
    std::u16string untypable;
    auto flush = [&] {
        if (!untypable.empty()) paste(untypable);
        untypable.clear();
    };
    for (const TypedKey& k : typedKeys(units)) {
        char32_t cp = k.point;
        uint32_t sym = k.keysym;
        // The compositor drops keysyms its keymap lacks: those characters are pasted.
        if (sym == XKB_KEY_NoSymbol || !keymap_.types(sym)) {
            untypable += typedText(cp);
            continue;
        }
        flush();
        session_.keysym(sym, true);
        session_.keysym(sym, false);
    }
    flush();
}

void GnomeEventSink::paste(const std::u16string& run) {
    if (!session_.hasClipboard()) return;
    std::optional<std::string> previous = session_.currentText();
    std::string error;
    if (!session_.writeSelection(toUtf8(run), error)) return;
    uint64_t before = session_.transfers();
    session_.keycode(KEY_LEFTCTRL, true);
    session_.keycode(KEY_V, true);
    session_.keycode(KEY_V, false);
    session_.keycode(KEY_LEFTCTRL, false);
    // The clipboard goes back once the text has been fetched, or after a second when nothing
    // asked for it (no program takes pastes there). The compositor fetches a new selection
    // for itself too, so a fetch need not be the program's: it gets a moment more to read.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (session_.transfers() == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (session_.transfers() != before) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (previous) session_.writeSelection(*previous, error);
}

void GnomeEventSink::holdModifiers(uint64_t flags) {
    std::vector<uint32_t> wanted;
    for (auto [flag, code] : modifierKeys)
        if ((flags & flag) && std::find(wanted.begin(), wanted.end(), code) == wanted.end()) wanted.push_back(code);
    for (uint32_t code : heldModifiers_)
        if (std::find(wanted.begin(), wanted.end(), code) == wanted.end()) session_.keycode(code, false);
    for (uint32_t code : wanted)
        if (std::find(heldModifiers_.begin(), heldModifiers_.end(), code) == heldModifiers_.end())
            session_.keycode(code, true);
    heldModifiers_ = std::move(wanted);
}

double GnomeEventSink::doubleClickInterval() {
    // Read each time: the user may change it while we run.
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        schemas ? g_settings_schema_source_lookup(schemas, "org.gnome.desktop.peripherals.mouse", TRUE) : nullptr;
    if (!schema) return defaultDoubleClick;
    bool known = g_settings_schema_has_key(schema, "double-click");
    g_settings_schema_unref(schema);
    if (!known) return defaultDoubleClick;
    GSettings* settings = g_settings_new("org.gnome.desktop.peripherals.mouse");
    int ms = g_settings_get_int(settings, "double-click");
    g_object_unref(settings);
    return ms > 0 ? ms / 1000.0 : defaultDoubleClick;
}

Point GnomeEventSink::cursor() {
    if (seen_)
        if (auto p = seen_()) return *p;
    return position_;
}

void GnomeEventSink::pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

} // namespace hb
