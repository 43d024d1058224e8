/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Glass-to-glass delay bench, the X side: paints a binary counter on the root window
   at a given rate (default 60 a second) and prints "N T" once the X server has drawn
   picture N (after XSync), T in ms of CLOCK_REALTIME, so a page on the same machine
   can join its own time stamps to it. A bar sweeps the rest of the screen so the
   encoder has real work. Usage: g2g_counter [rate]; runs until killed. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { BITS = 12, CELL = 48 };

static double realtime_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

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
    setvbuf(stdout, NULL, _IOLBF, 0);
    for (unsigned n = 0;; ++n) {
        unsigned value = n % (1u << BITS);
        int bar = (int)((n * 16u) % (unsigned)w);
        XSetForeground(dpy, gc, 0x203040);
        XFillRectangle(dpy, root, gc, 0, 2 * CELL, (unsigned)w, (unsigned)(h - 2 * CELL));
        XSetForeground(dpy, gc, 0xe0c080);
        XFillRectangle(dpy, root, gc, bar, h / 3, 96, (unsigned)h / 3);
        /* Row 0: the bits, most significant first; row 1: their complement, to tell a torn picture. */
        for (int b = 0; b < BITS; ++b) {
            int on = (value >> (BITS - 1 - b)) & 1;
            XSetForeground(dpy, gc, on ? 0xffffff : 0x000000);
            XFillRectangle(dpy, root, gc, b * CELL, 0, CELL, CELL);
            XSetForeground(dpy, gc, on ? 0x000000 : 0xffffff);
            XFillRectangle(dpy, root, gc, b * CELL, CELL, CELL, CELL);
        }
        XSync(dpy, False);
        printf("%u %.3f\n", value, realtime_ms());
        next.tv_nsec += step;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            next.tv_sec += 1;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
