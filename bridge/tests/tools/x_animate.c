/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Keeps an X screen changing at a given rate. Usage: x_animate [pictures-per-second] [content]
   (default 60); runs until killed. The contents:
     (none)  a bar sweeps across the whole root window, which is repainted every time;
     busy    a quarter of the screen changes every time (moving stripes), plus eight
             blocks of noise at changing places, the rest stays as it is;
     noise   the whole screen is random black and white pixels, new every time;
     scroll  a page of text lines scrolls up by a few pixels every time;
     video   a quarter of the screen shows moving, textured pictures, like a film;
     drag    a window with text is dragged around over a patterned desktop;
     typing  a page of text where one more line is typed every time (use rate 1).
   SIGUSR1 starts the schedule afresh from that moment, so that a benchmark can try the
   drawing at every phase of a capture's own clock. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <signal.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <math.h>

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

static void put_full(Display* dpy, Window root, GC gc, XImage* img, int w, int h) {
    XPutImage(dpy, root, gc, img, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
}

static void draw_noise(Display* dpy, Window root, GC gc, XImage* img, int w, int h, unsigned* seed) {
    uint32_t* px = (uint32_t*)img->data;
    for (int i = 0; i < w * h; i += 32) {
        unsigned bits = next_random(seed) ^ (next_random(seed) << 24);
        for (int k = 0; k < 32 && i + k < w * h; ++k) px[i + k] = (bits >> k) & 1 ? 0xffffff : 0;
    }
    put_full(dpy, root, gc, img, w, h);
}

/* A line of text that looks like prose or code: words of varying length. */
static void text_line(char* out, int len, unsigned n) {
    unsigned s = n * 2654435761u + 1;
    for (int i = 0; i < len; ++i) {
        s = s * 1103515245u + 12345u;
        unsigned r = (s >> 16) % 7;
        out[i] = r == 0 ? ' ' : (char)('a' + (s >> 8) % 26);
    }
    out[len] = 0;
}

enum { lineHeight = 16 };

static void draw_text_line(Display* dpy, Drawable d, GC gc, int y, unsigned n, int w) {
    char line[256];
    int len = (w - 20) / 6;
    if (len > 255) len = 255;
    if (len < 1) return;
    text_line(line, len - (int)(n % 17), n);
    XSetForeground(dpy, gc, 0xffffff);
    XFillRectangle(dpy, d, gc, 0, y - lineHeight + 4, (unsigned)w, lineHeight);
    XSetForeground(dpy, gc, 0x202020);
    XDrawString(dpy, d, gc, 10, y, line, (int)strlen(line));
}

static void draw_scroll(Display* dpy, Window root, GC gc, unsigned n, int w, int h) {
    const int step = 4;
    XCopyArea(dpy, root, root, gc, 0, step, (unsigned)w, (unsigned)(h - step), 0, 0);
    /* the strip that scrolled in, with the line that shows there */
    XSetForeground(dpy, gc, 0xffffff);
    XFillRectangle(dpy, root, gc, 0, h - step, (unsigned)w, step);
    if ((n * step) % lineHeight < (unsigned)step) draw_text_line(dpy, root, gc, h - 4, n * step / lineHeight, w);
}

static void draw_video(Display* dpy, Window root, GC gc, XImage* img, unsigned n, int w, int h, unsigned* seed) {
    int vw = img->width, vh = img->height;
    uint32_t* px = (uint32_t*)img->data;
    double t = n * 0.05;
    for (int y = 0; y < vh; ++y) {
        for (int x = 0; x < vw; ++x) {
            /* smooth moving shapes, a panning texture and a little grain */
            int r = (int)(128 + 90 * sin((x + t * 40) * 0.02) * cos((y - t * 25) * 0.015));
            int g = (int)(110 + 80 * sin((x * 0.7 + y * 0.5 + t * 60) * 0.012));
            int b = (int)(100 + 60 * cos((y + t * 30) * 0.03)) + (int)(((x + (int)(t * 90)) ^ y) & 15);
            int grain = (int)(next_random(seed) & 15) - 8;
            r += grain, g += grain, b += grain;
            r = r < 0 ? 0 : r > 255 ? 255 : r;
            g = g < 0 ? 0 : g > 255 ? 255 : g;
            b = b < 0 ? 0 : b > 255 ? 255 : b;
            px[y * vw + x] = (uint32_t)(r << 16 | g << 8 | b);
        }
    }
    XPutImage(dpy, root, gc, img, 0, 0, w / 4, h / 4, (unsigned)vw, (unsigned)vh);
}

static void draw_desktop(Display* dpy, Window root, GC gc, int x, int y, int w, int h) {
    /* a checked desktop pattern, redrawn where the window was */
    const int cell = 40;
    for (int cy = y / cell * cell; cy < y + h; cy += cell)
        for (int cx = x / cell * cell; cx < x + w; cx += cell) {
            XSetForeground(dpy, gc, ((cx / cell + cy / cell) % 2) ? 0x305070 : 0x406080);
            XFillRectangle(dpy, root, gc, cx, cy, cell, cell);
        }
}

static void draw_drag(Display* dpy, Window root, GC gc, Pixmap window, int ww, int wh, unsigned n, int w, int h,
                      int* lastX, int* lastY) {
    double t = n * 0.02;
    int x = (int)((w - ww) * (0.5 + 0.45 * sin(t))), y = (int)((h - wh) * (0.5 + 0.4 * sin(t * 1.3)));
    if (*lastX >= 0) draw_desktop(dpy, root, gc, *lastX, *lastY, ww, wh);
    XCopyArea(dpy, window, root, gc, 0, 0, (unsigned)ww, (unsigned)wh, x, y);
    *lastX = x, *lastY = y;
}

int main(int argc, char** argv) {
    double rate = argc > 1 ? atof(argv[1]) : 60;
    if (rate <= 0) rate = 60;
    const char* content = argc > 2 ? argv[2] : "";
    int busy = strcmp(content, "busy") == 0, noise_ = strcmp(content, "noise") == 0;
    int scroll = strcmp(content, "scroll") == 0, video = strcmp(content, "video") == 0;
    int drag = strcmp(content, "drag") == 0, typing = strcmp(content, "typing") == 0;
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
    XImage* full = NULL;
    if (noise_ || video) {
        int iw = video ? w / 2 : w, ih = video ? h / 2 : h;
        full = XCreateImage(dpy, DefaultVisual(dpy, screen), (unsigned)DefaultDepth(dpy, screen), ZPixmap, 0,
                            malloc((size_t)iw * (size_t)ih * 4), (unsigned)iw, (unsigned)ih, 32, 0);
    }
    if (scroll || typing || video) {
        XSetForeground(dpy, gc, video ? 0xe8e8e8 : 0xffffff);
        XFillRectangle(dpy, root, gc, 0, 0, (unsigned)w, (unsigned)h);
    }
    if (scroll)
        for (int y = lineHeight; y < h; y += lineHeight) draw_text_line(dpy, root, gc, y, (unsigned)(y / lineHeight), w);
    Pixmap window = 0;
    int ww = w / 3, wh = h / 3, lastX = -1, lastY = -1;
    if (drag) {
        draw_desktop(dpy, root, gc, 0, 0, w, h);
        window = XCreatePixmap(dpy, root, (unsigned)ww, (unsigned)wh, (unsigned)DefaultDepth(dpy, screen));
        XSetForeground(dpy, gc, 0xffffff);
        XFillRectangle(dpy, window, gc, 0, 0, (unsigned)ww, (unsigned)wh);
        XSetForeground(dpy, gc, 0x3a3a3a);
        XFillRectangle(dpy, window, gc, 0, 0, (unsigned)ww, 28);
        for (int y = 28 + lineHeight; y < wh; y += lineHeight) draw_text_line(dpy, window, gc, y, (unsigned)y, ww);
    }
    int typed = 0;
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
        } else if (noise_) {
            draw_noise(dpy, root, gc, full, w, h, &seed);
        } else if (scroll) {
            draw_scroll(dpy, root, gc, n, w, h);
        } else if (video) {
            draw_video(dpy, root, gc, full, n, w, h, &seed);
        } else if (drag) {
            draw_drag(dpy, root, gc, window, ww, wh, n, w, h, &lastX, &lastY);
        } else if (typing) {
            /* one more line, from the top; the page starts again when it is full */
            int y = lineHeight * (1 + typed % ((h - 8) / lineHeight));
            if (y == lineHeight && typed > 0) {
                XSetForeground(dpy, gc, 0xffffff);
                XFillRectangle(dpy, root, gc, 0, 0, (unsigned)w, (unsigned)h);
            }
            draw_text_line(dpy, root, gc, y, n, w);
            ++typed;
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
