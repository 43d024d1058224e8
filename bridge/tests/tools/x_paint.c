/* SPDX-License-Identifier: GPL-3.0-or-later */
/* x_paint: fills rectangles of the root window for desktop tests. Reads lines
   "x y w h rrggbb" on standard input; after each fill (and XSync) prints "ok". Runs
   until its standard input closes. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) return 1;
    Window root = DefaultRootWindow(dpy);
    GC gc = XCreateGC(dpy, root, 0, NULL);
    int x, y;
    unsigned w, h;
    unsigned long colour;
    while (scanf("%d %d %u %u %lx", &x, &y, &w, &h, &colour) == 5) {
        XSetForeground(dpy, gc, colour);
        XFillRectangle(dpy, root, gc, x, y, w, h);
        XSync(dpy, False);
        printf("ok\n");
        fflush(stdout);
    }
    XCloseDisplay(dpy);
    return 0;
}
