// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_event_sink.h"

#include "platform/linux/keysym_text.h"

#include "platform/x11/x11_key_codes.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace hb {

namespace {

constexpr double defaultDoubleClick = 0.5;
constexpr size_t mostSpares = 32;

// The command key stands for Control on X: the shortcuts a device sends (copy, paste,
// undo) are Control shortcuts here.
const std::pair<uint64_t, KeySym> modifierKeys[] = {
    {eventflag::shift, XK_Shift_L},
    {eventflag::control, XK_Control_L},
    {eventflag::alternate, XK_Alt_L},
    {eventflag::command, XK_Control_L},
    {eventflag::super, XK_Super_L},
};

std::vector<unsigned> emptyKeycodes(Display* display) {
    int min = 0, max = 0;
    XDisplayKeycodes(display, &min, &max);
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(display, KeyCode(min), max - min + 1, &per);
    std::vector<unsigned> free;
    if (!syms) return free;
    // From the top: the high codes are the ones no keyboard sends.
    for (int kc = max; kc >= min && free.size() < mostSpares; --kc) {
        bool empty = true;
        for (int i = 0; i < per; ++i) empty = empty && syms[(kc - min) * per + i] == NoSymbol;
        if (empty) free.push_back(unsigned(kc));
    }
    XFree(syms);
    return free;
}

bool debugging() { return std::getenv("OSTRANE_DEBUG") != nullptr; }

} // namespace

X11EventSink::X11EventSink(Display* display, X11Keymap& keymap, Queue& main, const Clock& clock)
    : display_(display), keymap_(keymap), main_(main), clock_(clock), spares_(emptyKeycodes(display)) {
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor) && debugging())
        std::fprintf(stderr, "hostbridge: the X server has no XTEST; input cannot be injected\n");
}

X11EventSink::~X11EventSink() {
    restoreTimer_.cancel();
    holdModifiers(0);
    restore(spares_.mapped());
    XFlush(display_);
}

bool X11EventSink::post(const InputEvent& e) {
    bool made = true;
    switch (e.type) {
    case eventtype::mouseMoved:
    case eventtype::leftMouseDragged:
    case eventtype::rightMouseDragged:
    case eventtype::otherMouseDragged: made = move(e); break;
    case eventtype::leftMouseDown:
    case eventtype::rightMouseDown:
    case eventtype::otherMouseDown: made = button(e, true); break;
    case eventtype::leftMouseUp:
    case eventtype::rightMouseUp:
    case eventtype::otherMouseUp: made = button(e, false); break;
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
    default: break; // gestures: no counterpart on X
    }
    XFlush(display_);
    return made;
}

bool X11EventSink::move(const InputEvent& e) {
    holdModifiers(e.flags);
    return XTestFakeMotionEvent(display_, DefaultScreen(display_), int(std::lround(e.location.x)),
                                int(std::lround(e.location.y)), CurrentTime);
}

bool X11EventSink::button(const InputEvent& e, bool down) {
    unsigned number = e.button == 1 ? 3 : e.button == 2 ? 2 : 1;
    if (down) holdModifiers(e.flags);
    bool ok = XTestFakeButtonEvent(display_, number, down, CurrentTime);
    // The release carried the press's modifiers; now they go. A release may be the last
    // thing before the process ends: wait until the server has it.
    if (!down) {
        holdModifiers(0);
        XSync(display_, False);
    }
    return ok;
}

void X11EventSink::scroll(const InputEvent& e) {
    auto click = [this](unsigned button, int times) {
        for (int i = 0; i < times; ++i) {
            XTestFakeButtonEvent(display_, button, True, CurrentTime);
            XTestFakeButtonEvent(display_, button, False, CurrentTime);
        }
    };
    // Scrolling leaves the modifiers of a drag in progress alone.
    int vertical = wheelClicks(scrollY_, e.wheel1);
    int horizontal = wheelClicks(scrollX_, e.wheel2);
    click(vertical > 0 ? 4 : 5, std::abs(vertical));
    click(horizontal > 0 ? 6 : 7, std::abs(horizontal));
}

bool X11EventSink::key(const InputEvent& e, bool down) {
    const X11Key* k = x11Key(e.keyCode);
    if (!k) return false;
    unsigned keycode = keymap_.keycodeOf(k->position);
    if (!keycode) keycode = XKeysymToKeycode(display_, k->keysym);
    if (!keycode) {
        auto spare = keyFor(k->keysym);
        if (!spare) return false;
        keycode = spare->keycode;
    }
    if (down) holdModifiers(e.flags);
    bool ok = XTestFakeKeyEvent(display_, keycode, down, CurrentTime);
    if (!down) holdModifiers(0);
    return ok;
}

void X11EventSink::text(const std::u16string& units) {
    holdModifiers(0);
    for (const TypedKey& k : typedKeys(units)) {
        if (k.keysym == NoSymbol) continue;
        if (auto at = keyFor(k.keysym)) tap(*at);
    }
}

bool X11EventSink::media(const InputEvent& e) {
    KeySym sym = mediaKeysym(int(e.data1 >> 16));
    if (sym == NoSymbol) return false;
    bool down = ((e.data1 >> 8) & 0xFF) == 0x0A;
    auto at = keyFor(uint32_t(sym));
    if (!at) return false;
    return XTestFakeKeyEvent(display_, at->keycode, down, CurrentTime);
}

void X11EventSink::holdModifiers(uint64_t flags) {
    std::vector<unsigned> wanted;
    for (auto [flag, sym] : modifierKeys) {
        if (!(flags & flag)) continue;
        unsigned kc = XKeysymToKeycode(display_, sym);
        if (kc && std::find(wanted.begin(), wanted.end(), kc) == wanted.end()) wanted.push_back(kc);
    }
    for (unsigned kc : heldModifiers_)
        if (std::find(wanted.begin(), wanted.end(), kc) == wanted.end())
            XTestFakeKeyEvent(display_, kc, False, CurrentTime);
    for (unsigned kc : wanted)
        if (std::find(heldModifiers_.begin(), heldModifiers_.end(), kc) == heldModifiers_.end())
            XTestFakeKeyEvent(display_, kc, True, CurrentTime);
    heldModifiers_ = std::move(wanted);
}

std::optional<X11EventSink::KeyAt> X11EventSink::existingKey(uint32_t keysym) {
    XkbStateRec state;
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return std::nullopt;
    // The core map shows the first group only, and Caps Lock would change the case.
    if (state.group != 0 || (state.locked_mods & LockMask)) return std::nullopt;
    int min = 0, max = 0;
    XDisplayKeycodes(display_, &min, &max);
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(display_, KeyCode(min), max - min + 1, &per);
    if (!syms) return std::nullopt;
    std::optional<KeyAt> found;
    for (int kc = min; kc <= max && !found; ++kc) {
        const KeySym* at = syms + (kc - min) * per;
        if (per > 0 && at[0] == keysym) found = KeyAt{unsigned(kc), false};
        else if (per > 1 && at[1] == keysym) found = KeyAt{unsigned(kc), true};
    }
    XFree(syms);
    return found;
}

std::optional<X11EventSink::KeyAt> X11EventSink::keyFor(uint32_t keysym) {
    // A character typed again keeps its spare keycode, and its hold starts over.
    if (auto held = spares_.holding(keysym, clock_.now())) return KeyAt{*held, false};
    if (auto at = existingKey(keysym)) return at;
    auto lease = spares_.lend(keysym, clock_.now());
    if (!lease) return std::nullopt;
    if (lease->remap) {
        // Both levels, so neither Shift nor Caps Lock changes what it types.
        KeySym both[2] = {KeySym(keysym), KeySym(keysym)};
        XChangeKeyboardMapping(display_, int(lease->keycode), 2, both, 1);
    }
    if (!restoreTimer_.pending()) restoreTimer_ = main_.after(2.0, [this] { restoreIdle(); });
    return KeyAt{lease->keycode, false};
}

void X11EventSink::tap(const KeyAt& key) {
    unsigned shift = key.shift ? XKeysymToKeycode(display_, XK_Shift_L) : 0;
    if (shift) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
    XTestFakeKeyEvent(display_, key.keycode, True, CurrentTime);
    XTestFakeKeyEvent(display_, key.keycode, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
}

void X11EventSink::restoreIdle() {
    restore(spares_.expired(clock_.now()));
    XFlush(display_);
    if (spares_.anyMapped()) restoreTimer_ = main_.after(0.5, [this] { restoreIdle(); });
}

void X11EventSink::restore(const std::vector<unsigned>& keycodes) {
    for (unsigned kc : keycodes) {
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(display_, int(kc), 1, &none, 1);
    }
}

Point X11EventSink::cursor() {
    Window root, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned mask;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return {};
    return {double(rootX), double(rootY)};
}

double X11EventSink::doubleClickInterval() {
    // Read from the server each time: the user may change it while we run.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                           &type, &format, &count, &after, &data) != Success ||
        !data)
        return defaultDoubleClick;
    std::string resources(reinterpret_cast<char*>(data), count);
    XFree(data);
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources.c_str());
    double interval = defaultDoubleClick;
    char* kind = nullptr;
    XrmValue value;
    if (db && XrmGetResource(db, "hostbridge.multiClickTime", "Hostbridge.MultiClickTime", &kind, &value) &&
        value.addr) {
        char* end = nullptr;
        double ms = std::strtod(value.addr, &end);
        if (end != value.addr && ms > 0 && ms < 60000) interval = ms / 1000.0;
    }
    if (db) XrmDestroyDatabase(db);
    return interval;
}

void X11EventSink::pause(double seconds) {
    XFlush(display_);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void X11EventSink::notifyDock(const std::string& notification) {
    if (notification != "com.apple.showdesktop.awake") {
        if (debugging()) std::fprintf(stderr, "hostbridge: no X counterpart for %s\n", notification.c_str());
        return;
    }
    Window root = DefaultRootWindow(display_);
    Atom showing = XInternAtom(display_, "_NET_SHOWING_DESKTOP", False);
    long current = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, root, showing, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (count == 1 && format == 32) current = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = showing;
    event.xclient.format = 32;
    event.xclient.data.l[0] = current ? 0 : 1;
    XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
}

} // namespace hb
