// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_event_sink.h"

#include "platform/linux/keysym_text.h"

#include "platform/x11/x11_key_codes.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace hb {

namespace {

// One wheel click in the axis units that wheels report.
constexpr double axisPerClick = 15.0;
// xkb keycodes are evdev codes plus 8.
constexpr unsigned evdevOffset = 8;

// The command key stands for Control: the shortcuts a device sends are Control ones here.
const std::pair<uint64_t, const char*> modifierKeys[] = {
    {eventflag::shift, "LFSH"},
    {eventflag::control, "LCTL"},
    {eventflag::alternate, "LALT"},
    {eventflag::command, "LCTL"},
};

bool debugging() { return std::getenv("OSTRANE_DEBUG") != nullptr; }

} // namespace

void WlrootsEventSink::listenToSeat() {
    static const wl_keyboard_listener keyboardListener = {
        [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
            std::string text;
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
                void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
                if (map != MAP_FAILED) {
                    text.assign(static_cast<const char*>(map), strnlen(static_cast<const char*>(map), size));
                    munmap(map, size);
                }
            }
            close(fd);
            if (!text.empty()) static_cast<WlrootsEventSink*>(data)->announced(text);
        },
        [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
        [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
        [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void*, wl_keyboard*, int32_t, int32_t) {},
    };
    static const wl_seat_listener seatListener = {
        [](void* data, wl_seat* seat, uint32_t caps) {
            auto* self = static_cast<WlrootsEventSink*>(data);
            if (!self) return; // the sink is gone
            bool has = caps & WL_SEAT_CAPABILITY_KEYBOARD;
            if (has && !self->seatKeyboard_) {
                self->seatKeyboard_ = wl_seat_get_keyboard(seat);
                wl_keyboard_add_listener(self->seatKeyboard_, &keyboardListener, self);
            } else if (!has && self->seatKeyboard_) {
                wl_keyboard_release(self->seatKeyboard_);
                self->seatKeyboard_ = nullptr;
            }
        },
        [](void*, wl_seat*, const char*) {},
    };
    // One listener per seat: this connection's seat has no other.
    if (wl_proxy_get_listener(reinterpret_cast<wl_proxy*>(connection_.seat()))) return;
    wl_seat_add_listener(connection_.seat(), &seatListener, this);
    // Capabilities, then the keyboard's keymap.
    connection_.roundtrip();
    connection_.roundtrip();
}

void WlrootsEventSink::announced(const std::string& keymap) {
    // The next key by position uploads the new keymap; the layout reads it too.
    if (keymaps_->adopt(keymap)) userKeymapLoaded_ = false;
}

WlrootsEventSink::WlrootsEventSink(WaylandConnection& connection, WlrootsDisplays& displays, const Clock& clock)
    : connection_(connection), displays_(displays), clock_(clock) {
    keymaps_ = std::make_unique<WlrootsKeymaps>("");
    if (connection_.seat()) listenToSeat();
    if (connection_.virtualPointer() && connection_.seat())
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(connection_.virtualPointer(),
                                                                           connection_.seat());
    if (connection_.virtualKeyboard() && connection_.seat()) {
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(connection_.virtualKeyboard(),
                                                                           connection_.seat());
        useUserKeymap();
    }
    // Wayland does not tell where the pointer is: put it where we know it to be.
    Rect main = displays_.bounds(displays_.mainDisplay());
    if (!main.isEmpty()) moveTo({main.x + main.width / 2, main.y + main.height / 2});
    connection_.roundtrip();
}

WlrootsEventSink::~WlrootsEventSink() {
    if (connection_.seat()) wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(connection_.seat()), nullptr);
    holdModifiers(0);
    if (pointer_) zwlr_virtual_pointer_v1_destroy(pointer_);
    if (keyboard_) zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (state_) xkb_state_unref(state_);
    if (seatKeyboard_) wl_keyboard_release(seatKeyboard_);
    connection_.roundtrip();
}

uint32_t WlrootsEventSink::now() const { return uint32_t(int64_t(clock_.now() * 1000)); }

bool WlrootsEventSink::post(const InputEvent& e) {
    // A keymap the seat announced just now must count for this event already.
    if (e.type == eventtype::keyDown || e.type == eventtype::keyUp || e.type == eventtype::systemDefined)
        connection_.dispatchPending();
    bool made = true;
    switch (e.type) {
    case eventtype::mouseMoved:
    case eventtype::leftMouseDragged:
    case eventtype::rightMouseDragged:
        holdModifiers(e.flags);
        made = moveTo(e.location);
        break;
    case eventtype::leftMouseDown:
    case eventtype::rightMouseDown: made = button(e, true); break;
    case eventtype::leftMouseUp:
    case eventtype::rightMouseUp: made = button(e, false); break;
    case eventtype::scrollWheel: scroll(e); break;
    case eventtype::keyDown:
        if (e.text.empty()) made = key(e, true);
        else text(e.text);
        break;
    case eventtype::keyUp:
        // A Unicode key-down typed its text already.
        if (e.text.empty()) made = key(e, false);
        break;
    case eventtype::systemDefined: made = media(e); break;
    default: break; // gestures: no counterpart
    }
    connection_.flush();
    return made;
}

bool WlrootsEventSink::moveTo(Point p) {
    if (!pointer_) return false;
    Rect area = displays_.layout();
    if (area.isEmpty()) return false;
    double x = std::clamp(p.x, area.minX(), area.maxX() - 1);
    double y = std::clamp(p.y, area.minY(), area.maxY() - 1);
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), uint32_t(std::lround(x - area.x)),
                                            uint32_t(std::lround(y - area.y)), uint32_t(std::lround(area.width)),
                                            uint32_t(std::lround(area.height)));
    zwlr_virtual_pointer_v1_frame(pointer_);
    position_ = {x, y};
    return true;
}

bool WlrootsEventSink::button(const InputEvent& e, bool down) {
    if (!pointer_) return false;
    if (down) holdModifiers(e.flags);
    zwlr_virtual_pointer_v1_button(pointer_, now(), e.button == 1 ? BTN_RIGHT : BTN_LEFT,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    // The release carried the press's modifiers; now they go. A release may be the last
    // thing before the process ends: wait until the compositor has it.
    if (!down) {
        holdModifiers(0);
        connection_.roundtrip();
    }
    return true;
}

void WlrootsEventSink::scroll(const InputEvent& e) {
    if (!pointer_) return;
    // Positive device pixels scroll up or left; Wayland's axes grow down and right.
    const std::pair<uint32_t, int32_t> axes[] = {{WL_POINTER_AXIS_VERTICAL_SCROLL, e.wheel1},
                                                 {WL_POINTER_AXIS_HORIZONTAL_SCROLL, e.wheel2}};
    if (e.field(eventfield::scrollContinuous)) {
        int64_t phase = e.field(eventfield::scrollPhase), momentum = e.field(eventfield::momentumPhase);
        bool ended = phase == 8 || phase == 16 || momentum == 3;
        for (auto [axis, pixels] : axes) {
            if (pixels) zwlr_virtual_pointer_v1_axis(pointer_, now(), axis, wl_fixed_from_int(-pixels));
            else if (ended) zwlr_virtual_pointer_v1_axis_stop(pointer_, now(), axis);
        }
        // After the axes: the compositor starts each axis event afresh as from a wheel.
        zwlr_virtual_pointer_v1_axis_source(pointer_, WL_POINTER_AXIS_SOURCE_FINGER);
        zwlr_virtual_pointer_v1_frame(pointer_);
        return;
    }
    int steps[2] = {wheelClicks(scrollY_, axes[0].second), wheelClicks(scrollX_, axes[1].second)};
    if (!steps[0] && !steps[1]) return;
    zwlr_virtual_pointer_v1_axis_source(pointer_, WL_POINTER_AXIS_SOURCE_WHEEL);
    for (int i = 0; i < 2; ++i)
        if (steps[i])
            zwlr_virtual_pointer_v1_axis_discrete(pointer_, now(), axes[i].first,
                                                  wl_fixed_from_double(-steps[i] * axisPerClick), -steps[i]);
    zwlr_virtual_pointer_v1_frame(pointer_);
}

bool WlrootsEventSink::upload(const std::string& keymap) {
    if (!keyboard_) return false;
    size_t size = keymap.size() + 1;
    int fd = memfd_create("hostbridge-keymap", MFD_CLOEXEC);
    if (fd < 0) return false;
    bool written = write(fd, keymap.c_str(), size) == ssize_t(size);
    if (written) zwp_virtual_keyboard_v1_keymap(keyboard_, XKB_KEYMAP_FORMAT_TEXT_V1, fd, uint32_t(size));
    close(fd);
    return written;
}

bool WlrootsEventSink::useUserKeymap() {
    if (userKeymapLoaded_) return true;
    if (!keymaps_->usable() || !upload(keymaps_->userText())) return false;
    userKeymapLoaded_ = true;
    // A new keymap starts with nothing held.
    if (state_) xkb_state_unref(state_);
    state_ = xkb_state_new(keymaps_->user());
    std::fill(std::begin(sentModifiers_), std::end(sentModifiers_), 0);
    return true;
}

void WlrootsEventSink::sendKey(unsigned keycode, bool down) {
    zwp_virtual_keyboard_v1_key(keyboard_, now(), keycode - evdevOffset,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // Keys of a made-up keymap change no modifiers.
    if (!userKeymapLoaded_ || !state_) return;
    xkb_state_update_key(state_, keycode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    uint32_t now[4] = {xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                       xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                       xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                       xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE)};
    if (std::equal(std::begin(now), std::end(now), std::begin(sentModifiers_))) return;
    zwp_virtual_keyboard_v1_modifiers(keyboard_, now[0], now[1], now[2], now[3]);
    std::copy(std::begin(now), std::end(now), std::begin(sentModifiers_));
}

void WlrootsEventSink::holdModifiers(uint64_t flags) {
    if (!keyboard_ || (!flags && heldModifiers_.empty())) return;
    if (flags && !useUserKeymap()) return;
    std::vector<unsigned> wanted;
    for (auto [flag, name] : modifierKeys) {
        if (!(flags & flag)) continue;
        unsigned kc = keymaps_->keycodeOf(name);
        if (kc && std::find(wanted.begin(), wanted.end(), kc) == wanted.end()) wanted.push_back(kc);
    }
    for (unsigned kc : heldModifiers_)
        if (std::find(wanted.begin(), wanted.end(), kc) == wanted.end()) sendKey(kc, false);
    for (unsigned kc : wanted)
        if (std::find(heldModifiers_.begin(), heldModifiers_.end(), kc) == heldModifiers_.end()) sendKey(kc, true);
    heldModifiers_ = std::move(wanted);
}

bool WlrootsEventSink::key(const InputEvent& e, bool down) {
    const X11Key* k = x11Key(e.keyCode);
    if (!k || !keyboard_) return false;
    if (!useUserKeymap()) return false;
    unsigned keycode = keymaps_->keycodeOf(k->position);
    if (!keycode) {
        auto at = keymaps_->find(k->keysym);
        if (!at) return false;
        keycode = at->keycode;
    }
    if (down) holdModifiers(e.flags);
    sendKey(keycode, down);
    if (!down) holdModifiers(0);
    return true;
}

void WlrootsEventSink::typeKeysyms(const std::vector<uint32_t>& keysyms) {
    size_t start = 0;
    while (start < keysyms.size()) {
        // One chunk: as many characters as fit, each distinct one on its own key.
        std::vector<uint32_t> distinct;
        size_t end = start;
        for (; end < keysyms.size(); ++end) {
            if (std::find(distinct.begin(), distinct.end(), keysyms[end]) != distinct.end()) continue;
            if (distinct.size() == WlrootsKeymaps::capacity) break;
            distinct.push_back(keysyms[end]);
        }
        auto keymap = keymaps_->forKeysyms(distinct);
        if (!keymap || !upload(*keymap)) {
            if (debugging()) std::fprintf(stderr, "hostbridge: no keymap for the text\n");
            return;
        }
        userKeymapLoaded_ = false;
        for (size_t i = start; i < end; ++i) {
            unsigned kc = WlrootsKeymaps::firstKeycode +
                          unsigned(std::find(distinct.begin(), distinct.end(), keysyms[i]) - distinct.begin());
            sendKey(kc, true);
            sendKey(kc, false);
        }
        start = end;
    }
}

void WlrootsEventSink::text(const std::u16string& units) {
    if (!keyboard_) return;
    holdModifiers(0);
    std::vector<uint32_t> keysyms;
    for (const TypedKey& k : typedKeys(units))
        if (k.keysym != XKB_KEY_NoSymbol) keysyms.push_back(k.keysym);
    typeKeysyms(keysyms);
}

bool WlrootsEventSink::media(const InputEvent& e) {
    uint32_t sym = mediaKeysym(int(e.data1 >> 16));
    if (sym == XKB_KEY_NoSymbol || !keyboard_) return false;
    bool down = ((e.data1 >> 8) & 0xFF) == 0x0A;
    // Only the press types: a key of a made-up keymap goes down and up at once.
    if (useUserKeymap()) {
        if (auto at = keymaps_->find(sym); at && !at->shift) {
            sendKey(at->keycode, down);
            return true;
        }
    }
    if (down) typeKeysyms({sym});
    return true;
}

void WlrootsEventSink::pause(double seconds) {
    connection_.flush();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void WlrootsEventSink::notifyDock(const std::string& notification) {
    if (debugging()) std::fprintf(stderr, "hostbridge: no wlroots counterpart for %s\n", notification.c_str());
}

} // namespace hb
