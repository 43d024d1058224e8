/* SPDX-License-Identifier: GPL-3.0-or-later */
/* An application for the launcher tests: writes what it was started with (its arguments,
 * blocked and ignored signals, open descriptors, its process id) to the file named by its
 * first argument, then shows a window named after its second argument and ends when the
 * window is asked to close (WM_DELETE_WINDOW).
 * With "--wm" as third argument it also plays the window manager's part: it announces
 * _NET_CLOSE_WINDOW on the root window, ends on that request for its own window and
 * passes it on as WM_DELETE_WINDOW for any other, and it notes the requests for its own
 * window as "close" and "iconify" lines in "<report>.events". Once asked to close, it
 * still passes on what arrives within 300 ms, as requests for several windows come
 * together. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <sys/select.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void copyStatusLine(FILE* out, const char* key) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, key, strlen(key)) == 0) fputs(line, out);
    if (status) fclose(status);
}

static void report(const char* file, int argc, char** argv) {
    /* The descriptors first, before the report's own file is open. */
    char fdList[1024] = "";
    DIR* fds = opendir("/proc/self/fd");
    struct dirent* e;
    int own = fds ? dirfd(fds) : -1;
    while (fds && (e = readdir(fds)))
        if (e->d_name[0] != '.' && atoi(e->d_name) != own && strlen(fdList) + strlen(e->d_name) + 5 < sizeof fdList) {
            strcat(fdList, "fd:");
            strcat(fdList, e->d_name);
            strcat(fdList, "\n");
        }
    if (fds) closedir(fds);
    char temp[4096];
    snprintf(temp, sizeof temp, "%s.part", file);
    FILE* out = fopen(temp, "w");
    if (!out) exit(3);
    for (int i = 0; i < argc; ++i) fprintf(out, "arg:%s\n", argv[i]);
    copyStatusLine(out, "SigBlk:");
    copyStatusLine(out, "SigIgn:");
    fputs(fdList, out);
    fprintf(out, "pid:%d\nsid:%d\n", (int)getpid(), (int)getsid(0));
    fclose(out);
    rename(temp, file);
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    report(argv[1], argc, argv);
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xffffff);
    XStoreName(d, w, argv[2]);
    XClassHint hint = {argv[2], argv[2]};
    XSetClassHint(d, w, &hint);
    long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char*)&pid, 1);
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &deleteWindow, 1);
    int wm = argc > 3 && strcmp(argv[3], "--wm") == 0;
    Window root = DefaultRootWindow(d);
    Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    Atom netClose = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    Atom changeState = XInternAtom(d, "WM_CHANGE_STATE", False);
    if (wm) {
        XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace, (unsigned char*)&netClose, 1);
        XSelectInput(d, root, SubstructureNotifyMask);
    }
    XMapWindow(d, w);
    XFlush(d);
    int ending = 0;
    for (;;) {
        if (ending) {
            /* Pass on what is still coming, then end. */
            struct timeval wait = {0, 300000};
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(d), &fds);
            if (!XPending(d) && select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &wait) <= 0) break;
            if (!XPending(d)) continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage) continue;
        if (e.xclient.window == w && (Atom)e.xclient.data.l[0] == deleteWindow) break;
        if (wm && e.xclient.window != w && e.xclient.message_type == netClose) {
            XEvent ask = {0};
            ask.xclient.type = ClientMessage;
            ask.xclient.window = e.xclient.window;
            ask.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
            ask.xclient.format = 32;
            ask.xclient.data.l[0] = (long)deleteWindow;
            ask.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, e.xclient.window, False, NoEventMask, &ask);
            XFlush(d);
            continue;
        }
        int closing = wm && e.xclient.window == w && e.xclient.message_type == netClose;
        int iconify = wm && e.xclient.window == w && e.xclient.message_type == changeState &&
                      e.xclient.data.l[0] == IconicState;
        if (closing || iconify) {
            char events[4096];
            snprintf(events, sizeof events, "%s.events", argv[1]);
            FILE* f = fopen(events, "a");
            if (f) {
                fputs(closing ? "close\n" : "iconify\n", f);
                fclose(f);
            }
        }
        if (closing) {
            XUnmapWindow(d, w);
            XFlush(d);
            ending = 1;
        }
    }
    if (wm) XDeleteProperty(d, root, supported);
    XCloseDisplay(d);
    return 0;
}
