/* SPDX-License-Identifier: GPL-3.0-or-later */
/* x_witness: an X client for desktop tests, an outside witness of injected input.
 *
 * It opens a window covering the whole root window, takes the input focus and prints
 * every key, button and motion event it receives, one event per line, flushed at once:
 *
 *   ready
 *   key_press <keysym> [<text>]
 *   key_release <keysym> [<text>]
 *   button_press <button> <root-x> <root-y> <state>
 *   button_release <button> <root-x> <root-y> <state>
 *   motion <root-x> <root-y> <state>
 *
 * <keysym> is the keysym name after the modifiers in force ("a", "A", "Return",
 * "U2713", or 0x... when it has no name). <text> is what the key types, as UTF-8; it
 * is left out when the key types nothing, and control characters, space and backslash
 * in it are written as \xNN (a space is "\x20", Return gives "\x0d"). <state> is the
 * modifier and button mask in hex ("0x1" is Shift). "ready" comes once, when the window
 * is mapped and focused. Keymap changes are followed, so remapped keycodes print the
 * keysym they type now. It runs until killed or until its standard input closes.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

static void printText(KeySym sym) {
    char utf8[16];
    int n = xkb_keysym_to_utf8((xkb_keysym_t)sym, utf8, sizeof utf8);
    if (n <= 1) return; /* counts the terminating zero */
    putchar(' ');
    for (int i = 0; i < n - 1; ++i) {
        unsigned char c = (unsigned char)utf8[i];
        if (c <= 0x20 || c == 0x7f || c == '\\') printf("\\x%02x", c);
        else putchar(c);
    }
}

static void printKey(const char* what, XKeyEvent* e) {
    char buffer[32];
    KeySym sym = NoSymbol;
    XLookupString(e, buffer, sizeof buffer, &sym, NULL);
    const char* name = sym != NoSymbol ? XKeysymToString(sym) : NULL;
    if (name) printf("%s %s", what, name);
    else printf("%s 0x%lx", what, (unsigned long)sym);
    printText(sym);
    putchar('\n');
}

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x_witness: cannot open display\n");
        return 1;
    }
    int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    XWindowAttributes rootAttributes;
    XGetWindowAttributes(d, root, &rootAttributes);
    Window w = XCreateSimpleWindow(d, root, 0, 0, (unsigned)rootAttributes.width, (unsigned)rootAttributes.height, 0,
                                   BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, w, "x_witness");
    XSelectInput(d, w,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     StructureNotifyMask);
    XMapRaised(d, w);
    /* Xlib loads its keymap at the first lookup and only then asks for keymap changes:
       a change that falls between the two is missed. Load it now, before "ready". */
    {
        XKeyEvent probe;
        memset(&probe, 0, sizeof probe);
        probe.type = KeyPress;
        probe.display = d;
        probe.keycode = 38;
        char buffer[8];
        KeySym sym;
        XLookupString(&probe, buffer, sizeof buffer, &sym, NULL);
    }
    int ready = 0;
    int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            switch (e.type) {
            case MapNotify:
                if (!ready) {
                    XSetInputFocus(d, w, RevertToParent, CurrentTime);
                    XSync(d, False);
                    ready = 1;
                    printf("ready\n");
                }
                break;
            case MappingNotify:
                XRefreshKeyboardMapping(&e.xmapping);
                break;
            case KeyPress:
                printKey("key_press", &e.xkey);
                break;
            case KeyRelease:
                printKey("key_release", &e.xkey);
                break;
            case ButtonPress:
            case ButtonRelease:
                printf("%s %u %d %d 0x%x\n", e.type == ButtonPress ? "button_press" : "button_release", e.xbutton.button,
                       e.xbutton.x_root, e.xbutton.y_root, e.xbutton.state);
                break;
            case MotionNotify:
                printf("motion %d %d 0x%x\n", e.xmotion.x_root, e.xmotion.y_root, e.xmotion.state);
                break;
            default:
                break;
            }
            fflush(stdout);
        }
        struct pollfd fds[2] = {{fd, POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c;
            if (read(0, &c, 1) <= 0) break;
        }
    }
    XCloseDisplay(d);
    return 0;
}
