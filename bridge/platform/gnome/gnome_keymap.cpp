// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_keymap.h"

#include "platform/linux/keysym_text.h"
#include "platform/x11/x11_key_codes.h"

#include <gio/gio.h>
#include <xkbcommon/xkbcommon.h>

namespace hb {

namespace {
// The user's first keyboard source, "us" when the schema or the setting is missing.
std::string firstKeyboardSource() {
    std::string source = "us";
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        schemas ? g_settings_schema_source_lookup(schemas, "org.gnome.desktop.input-sources", TRUE) : nullptr;
    if (!schema) return source;
    g_settings_schema_unref(schema);
    GSettings* settings = g_settings_new("org.gnome.desktop.input-sources");
    GVariant* sources = g_settings_get_value(settings, "sources");
    GVariantIter it;
    g_variant_iter_init(&it, sources);
    const char *type, *id;
    while (g_variant_iter_next(&it, "(&s&s)", &type, &id)) {
        if (std::string(type) == "xkb") {
            source = id;
            break;
        }
    }
    g_variant_unref(sources);
    g_object_unref(settings);
    return source;
}
} // namespace

GnomeKeymap::GnomeKeymap() { context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS); }

GnomeKeymap::~GnomeKeymap() {
    if (keymap_) xkb_keymap_unref(keymap_);
    if (context_) xkb_context_unref(context_);
}

void GnomeKeymap::refresh() {
    std::string source = firstKeyboardSource();
    if (keymap_ && source == source_) return;
    std::string layout = source, variant;
    if (auto plus = source.find('+'); plus != std::string::npos) {
        layout = source.substr(0, plus);
        variant = source.substr(plus + 1);
    }
    xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), nullptr};
    xkb_keymap* fresh = context_ ? xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    if (!fresh) return;
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = fresh;
    source_ = source;
}

std::optional<std::string> GnomeKeymap::sourceId() {
    if (!keymap_) return std::nullopt;
    return "xkb:" + source_;
}

std::optional<uint32_t> GnomeKeymap::evdevCodeOf(const char* position) {
    if (!keymap_ || !position) return std::nullopt;
    xkb_keycode_t code = xkb_keymap_key_by_name(keymap_, position);
    if (code == XKB_KEYCODE_INVALID || code < 8) return std::nullopt;
    return code - 8;
}

uint32_t GnomeKeymap::keysymAt(const char* position, bool shift, bool control) {
    auto code = evdevCodeOf(position);
    if (!code) return 0;
    xkb_state* state = xkb_state_new(keymap_);
    if (!state) return 0;
    xkb_mod_mask_t mods = 0;
    if (shift) mods |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
    if (control) mods |= 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CTRL);
    xkb_state_update_mask(state, mods, 0, 0, 0, 0, 0);
    xkb_keysym_t sym = xkb_state_key_get_one_sym(state, *code + 8);
    xkb_state_unref(state);
    return sym;
}

bool GnomeKeymap::types(uint32_t keysym) {
    if (!keymap_) return false;
    for (xkb_keycode_t kc = xkb_keymap_min_keycode(keymap_); kc <= xkb_keymap_max_keycode(keymap_); ++kc) {
        xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, kc, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            int n = xkb_keymap_key_get_syms_by_level(keymap_, kc, 0, level, &syms);
            for (int i = 0; i < n; ++i)
                if (syms[i] == keysym) return true;
        }
    }
    return false;
}

std::optional<KeyboardLayout::Source> GnomeKeyboardLayout::currentSource() {
    keymap_.refresh();
    auto id = keymap_.sourceId();
    if (!id) return std::nullopt;
    return Source{*id, true};
}

std::optional<std::u16string> GnomeKeyboardLayout::translate(uint16_t code, int modifiers) {
    const X11Key* key = x11Key(code);
    if (!key || !key->position) return std::nullopt;
    keymap_.refresh();
    if (!keymap_.evdevCodeOf(key->position)) return std::nullopt;
    uint32_t sym = keymap_.keysymAt(key->position, modifiers & layoutmod::shift, modifiers & layoutmod::command);
    uint32_t ucs = xkb_keysym_to_utf32(sym);
    return typedText(ucs);
}

} // namespace hb
