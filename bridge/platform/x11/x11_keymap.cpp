// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace hb {

X11Keymap::X11Keymap(Display* display) : display_(display) {
    xcb_connection_t* xcb = XGetXCBConnection(display_);
    if (!xkb_x11_setup_xkb_extension(xcb, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    device_ = xkb_x11_get_core_keyboard_device_id(xcb);
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    sourceId();
}

X11Keymap::~X11Keymap() {
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

void X11Keymap::fetch() {
    if (!context_ || device_ < 0) return;
    xkb_keymap* fresh = xkb_x11_keymap_new_from_device(context_, XGetXCBConnection(display_), device_,
                                                       XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!fresh) return;
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = fresh;
}

std::optional<std::string> X11Keymap::sourceId() {
    if (!context_) return std::nullopt;
    XkbStateRec state;
    if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) group_ = state.group;
    std::string symbols;
    if (XkbDescPtr desc = XkbAllocKeyboard()) {
        if (XkbGetNames(display_, XkbSymbolsNameMask, desc) == Success && desc->names && desc->names->symbols) {
            if (char* name = XGetAtomName(display_, desc->names->symbols)) {
                symbols = name;
                XFree(name);
            }
        }
        XkbFreeKeyboard(desc, 0, True);
    }
    if (!keymap_ || symbols != symbols_) {
        symbols_ = symbols;
        fetch();
    }
    if (!keymap_) return std::nullopt;
    return symbols_ + "#" + std::to_string(group_);
}

unsigned X11Keymap::keycodeOf(const char* position) {
    if (!keymap_ || !position) return 0;
    xkb_keycode_t code = xkb_keymap_key_by_name(keymap_, position);
    return code == XKB_KEYCODE_INVALID ? 0 : code;
}

uint32_t X11Keymap::keysymAt(unsigned keycode, bool shift, bool control) {
    if (!keymap_ || keycode == 0) return 0;
    xkb_state* state = xkb_state_new(keymap_);
    if (!state) return 0;
    xkb_mod_mask_t mods = 0;
    if (shift) mods |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
    if (control) mods |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CTRL);
    xkb_state_update_mask(state, mods, 0, 0, 0, 0, xkb_layout_index_t(group_));
    xkb_keysym_t sym = xkb_state_key_get_one_sym(state, keycode);
    xkb_state_unref(state);
    return sym;
}

} // namespace hb
