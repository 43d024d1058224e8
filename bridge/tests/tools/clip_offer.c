/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Witness for clipboard tests: owns the CLIPBOARD selection with a text, offered as
 * UTF8_STRING and, with --secret, also as "x-kde-passwordManagerHint" the way password
 * managers mark their items. Prints "ready" once it owns the selection and ends when
 * another program takes it over, or after 20 seconds. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

int main(int argc, char** argv) {
    int secret = argc > 2 && strcmp(argv[1], "--secret") == 0;
    const char* text = argc > 1 ? argv[argc - 1] : "";
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Atom targets = XInternAtom(d, "TARGETS", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom hint = XInternAtom(d, "x-kde-passwordManagerHint", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    if (XGetSelectionOwner(d, clipboard) != w) return 3;
    printf("ready\n");
    fflush(stdout);

    time_t end = time(NULL) + 20;
    while (time(NULL) < end) {
        if (!XPending(d)) {
            struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 200);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionClear) break;
        if (e.type != SelectionRequest) continue;
        XSelectionRequestEvent* r = &e.xselectionrequest;
        XSelectionEvent reply = {SelectionNotify, 0, True, d, r->requestor, r->selection, r->target, None, r->time};
        Atom property = r->property != None ? r->property : r->target;
        if (r->target == targets) {
            Atom list[3] = {targets, utf8, hint};
            XChangeProperty(d, r->requestor, property, XA_ATOM, 32, PropModeReplace, (unsigned char*)list,
                            secret ? 3 : 2);
            reply.property = property;
        } else if (r->target == utf8) {
            XChangeProperty(d, r->requestor, property, utf8, 8, PropModeReplace, (const unsigned char*)text,
                            (int)strlen(text));
            reply.property = property;
        } else if (secret && r->target == hint) {
            XChangeProperty(d, r->requestor, property, utf8, 8, PropModeReplace, (const unsigned char*)"secret", 6);
            reply.property = property;
        }
        XSendEvent(d, r->requestor, False, NoEventMask, (XEvent*)&reply);
        XFlush(d);
    }
    XCloseDisplay(d);
    return 0;
}
