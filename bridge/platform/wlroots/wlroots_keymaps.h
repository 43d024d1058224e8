// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xkb_context;
struct xkb_keymap;

namespace hb {

// The keymaps the virtual keyboard uploads: the user's own (keys by position, so
// shortcuts follow the layout) and made-up ones that put given keysyms each on a key
// of their own at the only level, so any character types without modifiers. Pure
// xkbcommon, no compositor.
class WlrootsKeymaps {
public:
    // `user` is the seat's keymap text, or empty for xkbcommon's default (the
    // XKB_DEFAULT_* variables, else "us").
    explicit WlrootsKeymaps(const std::string& user);
    ~WlrootsKeymaps();
    WlrootsKeymaps(const WlrootsKeymaps&) = delete;
    WlrootsKeymaps& operator=(const WlrootsKeymaps&) = delete;

    bool usable() const { return user_ != nullptr; }
    // A keymap the seat announced: taken as the user's when it is neither one of ours
    // nor the user's already. True when the user's keymap changed.
    bool adopt(const std::string& announced);
    xkb_keymap* user() const { return user_; }
    // The user's keymap as text to upload.
    const std::string& userText() const { return userText_; }
    // The keycode (xkb numbering) of a key name ("AC01") in the user's keymap; 0 if none.
    unsigned keycodeOf(const char* position) const;
    struct KeyAt {
        unsigned keycode;
        bool shift;
    };
    // Where the user's keymap types `keysym` in its first layout, without or with Shift.
    std::optional<KeyAt> find(uint32_t keysym) const;

    // A keymap text with keysyms[i] on keycode firstKeycode + i; at most `capacity` of them.
    std::optional<std::string> forKeysyms(const std::vector<uint32_t>& keysyms) const;
    static constexpr unsigned firstKeycode = 9;
    static constexpr size_t capacity = 247;

private:
    xkb_context* context_ = nullptr;
    xkb_keymap* user_ = nullptr;
    std::string userText_;
};

} // namespace hb
