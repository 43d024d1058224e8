// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_window_gathering.h"

#include "platform/x11/x11_error_trap.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace hb {

namespace {

// Edges that only touch do not count, so a window lying right beside the display is left alone.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The window manager's list of the windows it manages, else the root's mapped children.
std::vector<Window> topLevelWindows(Display* display, Window root, bool& managed) {
    std::vector<Window> windows;
    // Passing True makes XInternAtom return None when the atom was never created, and then there
    // is no list to read.
    Atom list = XInternAtom(display, "_NET_CLIENT_LIST", True);
    if (list != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Asks for up to 4096 32-bit items, so at most 4096 windows are taken; Xlib hands
        // format-32 data back as an array of long.
        if (XGetWindowProperty(display, root, list, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (type == XA_WINDOW && format == 32) {
                auto* ids = reinterpret_cast<unsigned long*>(data);
                windows.assign(ids, ids + count);
            }
            XFree(data);
        }
    }
    // An empty or unreadable list counts the same as no list.
    managed = !windows.empty();
    if (managed) return windows;
    Window rootBack = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootBack, &parent, &children, &count)) return windows;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && !a.override_redirect)
            windows.push_back(children[i]);
    }
    if (children) XFree(children);
    return windows;
}

// The window's outermost frame: its ancestor that is a child of the root.
Window frameOf(Display* display, Window root, Window window) {
    Window current = window;
    // The walk stops after 16 levels and then, like a failed query, returns the window itself.
    for (int depth = 0; depth < 16; ++depth) {
        Window rootBack = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &rootBack, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == None) return current;
        current = parent;
    }
    return window;
}

bool frameRect(Display* display, Window root, Window frame, Rect& out) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, frame, &a) || a.map_state != IsViewable) return false;
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(display, frame, root, 0, 0, &x, &y, &child)) return false;
    // XTranslateCoordinates gives the corner inside the border, so the border is added on each
    // side. At (100, 50) with a border of 2 and a width of 800, the rectangle starts at x 98 and
    // is 804 wide.
    out = Rect{double(x - a.border_width), double(y - a.border_width), double(a.width + 2 * a.border_width),
               double(a.height + 2 * a.border_width)};
    return true;
}

} // namespace

Point placeInside(const Rect& window, const Rect& into) {
    // A window no longer than the span keeps its position where it fits and is pushed in
    // otherwise. At x 1900 with width 400, placed into 0..1920, it lands at clamp(1900, 0, 1520) =
    // 1520. A longer window is pinned to the start.
    auto axis = [](double at, double length, double lo, double span) {
        return length >= span ? lo : std::clamp(at, lo, lo + span - length);
    };
    return {axis(window.x, window.width, into.x, into.width), axis(window.y, window.height, into.y, into.height)};
}

void gatherWindows(Display* display, Window root, const Rect& from, const Rect& into) {
    if (from.isEmpty() || into.isEmpty()) return;
    X11ErrorTrap trap(display); // windows may go while we look at them
    bool managed = false;
    Atom moveResize = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    for (Window window : topLevelWindows(display, root, managed)) {
        // Managed windows are measured by their frame but moved through the client window that the
        // list names.
        Window frame = managed ? frameOf(display, root, window) : window;
        Rect rect;
        if (!frameRect(display, root, frame, rect) || !overlaps(rect, from)) continue;
        Point to = placeInside(rect, into);
        if (to.x == rect.x && to.y == rect.y) continue;
        if (managed) {
            // The frame's top-left corner goes there (north-west gravity, x and y only,
            // asked for as a pager would).
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = moveResize;
            e.xclient.format = 32;
            // In the standard layout the low byte is the gravity, bits 8 and 9 flag x and y as
            // given, and bits 12 to 15 say who asks.
            e.xclient.data.l[0] = 1 | (1 << 8) | (1 << 9) | (2 << 12);
            e.xclient.data.l[1] = long(to.x);
            e.xclient.data.l[2] = long(to.y);
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        } else {
            XMoveWindow(display, window, int(to.x), int(to.y));
        }
    }
    // Flushes the moves and makes errors from windows that vanished meanwhile arrive while the
    // trap still exists.
    XSync(display, False);
}

} // namespace hb
