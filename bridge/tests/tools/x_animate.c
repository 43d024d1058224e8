/* Keeps an X screen changing at a given rate. Usage: x_animate [pictures-per-second] [busy]
   (default 60); runs until killed. Without "busy" a bar sweeps across the whole root
   window, which is repainted every time. With "busy" a quarter of the screen changes
   every time (moving stripes), plus eight blocks of noise at changing places, the rest
   stays as it is: the content the picture-path benchmark measures. SIGUSR1 starts the
   schedule afresh from that moment, so that a benchmark can try the drawing at every
   phase of a capture's own clock. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <signal.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { noiseSide = 64, noiseBlocks = 8 };

static volatile sig_atomic_t rebase;

static void on_usr1(int sig) {
    (void)sig;
    rebase = 1;
}

static unsigned next_random(unsigned* state) {
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

static void draw_busy(Display* dpy, Window root, GC gc, XImage* noise, unsigned n, int w, int h, unsigned* seed) {
    int qw = w / 2, qh = h / 2, qx = w / 4, qy = h / 4;
    int stripe = 32;
    for (int x = 0; x < qw; x += stripe) {
        XSetForeground(dpy, gc, ((x / stripe + n) % 2) ? 0x3060a0 : 0xe0d0b0 ^ ((n * 0x010305u) & 0x1f1f1f));
        XFillRectangle(dpy, root, gc, qx + (x + (int)(n * 6u) % stripe) % qw, qy, (unsigned)stripe, (unsigned)qh);
    }
    for (int b = 0; b < noiseBlocks; ++b) {
        uint32_t* px = (uint32_t*)noise->data;
        for (int i = 0; i < noiseSide * noiseSide; ++i) px[i] = next_random(seed) & 0xffffff;
        int x = (int)(next_random(seed) % (unsigned)(w - noiseSide));
        int y = (int)(next_random(seed) % (unsigned)(h - noiseSide));
        XPutImage(dpy, root, gc, noise, 0, 0, x, y, noiseSide, noiseSide);
    }
}

int main(int argc, char** argv) {
    double rate = argc > 1 ? atof(argv[1]) : 60;
    if (rate <= 0) rate = 60;
    int busy = argc > 2 && strcmp(argv[2], "busy") == 0;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) return 1;
    int screen = DefaultScreen(dpy);
    Window root = RootWindow(dpy, screen);
    int w = DisplayWidth(dpy, screen), h = DisplayHeight(dpy, screen);
    GC gc = XCreateGC(dpy, root, 0, NULL);
    XImage* noise = XCreateImage(dpy, DefaultVisual(dpy, screen), (unsigned)DefaultDepth(dpy, screen), ZPixmap, 0,
                                 malloc(noiseSide * noiseSide * 4), noiseSide, noiseSide, 32, 0);
    unsigned seed = 12345;
    if (busy) {
        XSetForeground(dpy, gc, 0x203040);
        XFillRectangle(dpy, root, gc, 0, 0, (unsigned)w, (unsigned)h);
    }
    struct sigaction usr1;
    memset(&usr1, 0, sizeof usr1);
    usr1.sa_handler = on_usr1;
    sigaction(SIGUSR1, &usr1, NULL);
    long step = (long)(1e9 / rate);
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned n = 0;; ++n) {
        if (busy) {
            draw_busy(dpy, root, gc, noise, n, w, h, &seed);
        } else {
            int x = (int)((n * 24u) % (unsigned)w);
            XSetForeground(dpy, gc, 0x203040);
            XFillRectangle(dpy, root, gc, 0, 0, (unsigned)w, (unsigned)h);
            XSetForeground(dpy, gc, 0xe0c080 ^ (n * 0x010203u));
            XFillRectangle(dpy, root, gc, x, h / 4, 120, (unsigned)h / 2);
        }
        XSync(dpy, False);
        /* absolute deadlines: the drawing time does not slow the rate */
        next.tv_nsec += step;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            next.tv_sec += 1;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL) != 0 && !rebase) {
        }
        if (rebase) {
            rebase = 0;
            clock_gettime(CLOCK_MONOTONIC, &next);
        }
    }
}
