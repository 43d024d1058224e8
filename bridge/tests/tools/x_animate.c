/* Keeps an X screen changing: a bar sweeps across the root window at a given rate.
   Usage: x_animate [pictures-per-second] (default 60); runs until killed. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    double rate = argc > 1 ? atof(argv[1]) : 60;
    if (rate <= 0) rate = 60;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) return 1;
    int screen = DefaultScreen(dpy);
    Window root = RootWindow(dpy, screen);
    int w = DisplayWidth(dpy, screen), h = DisplayHeight(dpy, screen);
    GC gc = XCreateGC(dpy, root, 0, NULL);
    long step = (long)(1e9 / rate);
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned n = 0;; ++n) {
        int x = (int)((n * 24u) % (unsigned)w);
        XSetForeground(dpy, gc, 0x203040);
        XFillRectangle(dpy, root, gc, 0, 0, (unsigned)w, (unsigned)h);
        XSetForeground(dpy, gc, 0xe0c080 ^ (n * 0x010203u));
        XFillRectangle(dpy, root, gc, x, h / 4, 120, (unsigned)h / 2);
        XSync(dpy, False);
        /* absolute deadlines: the drawing time does not slow the rate */
        next.tv_nsec += step;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            next.tv_sec += 1;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
