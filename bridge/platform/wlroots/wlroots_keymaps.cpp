// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_keymaps.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace hb {

WlrootsKeymaps::WlrootsKeymaps(const std::string& user) {
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context_) return;
    if (!user.empty())
        user_ = xkb_keymap_new_from_string(context_, user.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                           XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!user_) user_ = xkb_keymap_new_from_names(context_, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!user_) return;
    if (char* text = xkb_keymap_get_as_string(user_, XKB_KEYMAP_FORMAT_TEXT_V1)) {
        userText_ = text;
        std::free(text);
    }
}

namespace {
// The name of the made-up keymaps' keycodes, kept in their text.
constexpr const char* ourMark = "xkb_keycodes \"hostbridge\"";
} // namespace

bool WlrootsKeymaps::adopt(const std::string& announced) {
    if (!context_ || announced.find(ourMark) != std::string::npos) return false;
    xkb_keymap* keymap = xkb_keymap_new_from_string(context_, announced.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    // Compared as this library writes it: the compositor writes our own upload back
    // in its own words.
    std::string text;
    if (char* out = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)) {
        text = out;
        std::free(out);
    }
    if (text.empty() || text == userText_) {
        xkb_keymap_unref(keymap);
        return false;
    }
    if (user_) xkb_keymap_unref(user_);
    user_ = keymap;
    userText_ = std::move(text);
    return true;
}

WlrootsKeymaps::~WlrootsKeymaps() {
    if (user_) xkb_keymap_unref(user_);
    if (context_) xkb_context_unref(context_);
}

unsigned WlrootsKeymaps::keycodeOf(const char* position) const {
    if (!user_ || !position) return 0;
    xkb_keycode_t code = xkb_keymap_key_by_name(user_, position);
    return code == XKB_KEYCODE_INVALID ? 0 : code;
}

std::optional<WlrootsKeymaps::KeyAt> WlrootsKeymaps::find(uint32_t keysym) const {
    if (!user_) return std::nullopt;
    for (xkb_keycode_t kc = xkb_keymap_min_keycode(user_); kc <= xkb_keymap_max_keycode(user_); ++kc) {
        for (xkb_level_index_t level = 0; level < 2 && level < xkb_keymap_num_levels_for_key(user_, kc, 0); ++level) {
            const xkb_keysym_t* syms = nullptr;
            int n = xkb_keymap_key_get_syms_by_level(user_, kc, 0, level, &syms);
            if (n == 1 && syms[0] == keysym) return KeyAt{kc, level == 1};
        }
    }
    return std::nullopt;
}

std::optional<std::string> WlrootsKeymaps::forKeysyms(const std::vector<uint32_t>& keysyms) const {
    if (!context_ || keysyms.empty() || keysyms.size() > capacity) return std::nullopt;
    std::string codes, symbols;
    for (size_t i = 0; i < keysyms.size(); ++i) {
        char name[64];
        if (xkb_keysym_get_name(keysyms[i], name, sizeof name) < 0) return std::nullopt;
        std::string key = "<K" + std::to_string(i) + ">";
        codes += "  " + key + " = " + std::to_string(firstKeycode + i) + ";\n";
        symbols += "  key " + key + " { [ " + name + " ] };\n";
    }
    std::string text = "xkb_keymap {\n"
                       "xkb_keycodes \"hostbridge\" {\n  minimum = 8;\n  maximum = 255;\n" +
                       codes +
                       "};\n"
                       "xkb_types \"hostbridge\" { include \"complete\" };\n"
                       "xkb_compatibility \"hostbridge\" { include \"complete\" };\n"
                       "xkb_symbols \"hostbridge\" {\n" +
                       symbols + "};\n};\n";
    // Compiled here and uploaded resolved: the compositor and its clients need no
    // include files of ours.
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return std::nullopt;
    std::optional<std::string> resolved;
    if (char* out = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)) {
        resolved = out;
        std::free(out);
    }
    xkb_keymap_unref(keymap);
    return resolved;
}

} // namespace hb
