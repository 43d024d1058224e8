/* SPDX-License-Identifier: GPL-3.0-or-later */
/* wl_witness: a plain Wayland client for desktop tests, an outside witness of injected
 * input on a wlroots compositor.
 *
 * It maps one toplevel window (the compositor tiles it over the whole output when it
 * is the only one and has no borders), fills it with one colour and prints the input
 * it receives, one event per line, flushed at once:
 *
 *   ready
 *   focus
 *   key_press <keysym> [<text>]
 *   key_release <keysym>
 *   button_press <button> <x> <y>
 *   button_release <button> <x> <y>
 *   motion <x> <y>
 *   scroll <vertical|horizontal> <value> <discrete steps> <source>
 *
 * Keysyms and texts are printed as x_witness prints them (texts escape control
 * characters, space and backslash as \xNN). Buttons are numbered as on X (1 left,
 * 2 middle, 3 right); positions are surface coordinates rounded to whole pixels.
 * Scroll values are the axis value of one pointer frame, discrete steps the sum of
 * its discrete events, source 0 wheel, 1 finger, 2 continuous, -1 none. Keymaps that
 * the compositor sends are followed. "ready" comes once the window is drawn; "focus"
 * when it gets the keyboard focus, which needs a keyboard on the seat (a headless
 * compositor has one only once a virtual keyboard exists).
 *
 * With --animate it draws a new picture for every frame the compositor shows (moving
 * bands over the whole window), as moving content for benchmarks. It runs until killed or until its standard input closes.
 */
#define _GNU_SOURCE
#include "xdg-shell-client.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

/* One instance lives in main, and every listener gets it as its data pointer, so all callbacks
   share this state. */
struct witness {
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct xdg_wm_base* wm;
    struct wl_seat* seat;
    struct wl_surface* surface;
    struct xdg_surface* xdgSurface;
    struct xdg_toplevel* toplevel;
    struct wl_buffer* buffer;
    struct wl_keyboard* keyboard;
    struct wl_pointer* pointer;
    struct xkb_context* xkb;
    struct xkb_keymap* keymap;
    struct xkb_state* state;
    /* Size from the last toplevel configure with both dimensions positive. It starts at 640x480
       and takes effect at the next surface configure. */
    int width, height;
    /* configured is set by the first surface configure; readySent keeps "ready" to a single line. */
    int configured, focused, readySent;
    int animate;
    /* Frames drawn so far. Its low bit picks the buffer, and seven times its value shifts the
       pattern. */
    unsigned frame;
    /* Created once and kept mapped while the size holds. bufferWidth and bufferHeight record the
       size they were made for, starting at 0 so the first frame allocates. */
    struct wl_buffer* buffers[2];
    uint32_t* pixels[2];
    int bufferWidth, bufferHeight;
    double x, y;
    /* Index 0 is the vertical axis and 1 the horizontal, as in the wl_pointer axis values. The
       sums are cleared at each pointer frame. */
    double axis[2];
    int discrete[2];
    int axisSeen[2];
    /* -1 until an axis_source event arrives in the current pointer frame. */
    int source;
};

/* Bytes up to 0x20, 0x7f and backslash print as \xNN, so "a b" becomes a\x20b. Bytes above 0x7f
   print raw, so multibyte UTF-8 passes through. */
static void printText(const char* utf8) {
    for (const unsigned char* c = (const unsigned char*)utf8; *c; ++c) {
        if (*c <= 0x20 || *c == 0x7f || *c == '\\') printf("\\x%02x", *c);
        else putchar(*c);
    }
}

static void maybeReady(struct witness* w) {
    /* Waits for the first configure and then prints once; both configure paths call it each time. */
    if (w->readySent || !w->configured) return;
    w->readySent = 1;
    printf("ready\n");
    fflush(stdout);
}

/* XRGB8888 takes 4 bytes a pixel, so 640x480 gives a stride of 2560 and 1228800 bytes. The fill
   goes through a temporary mapping that is dropped at once. The pool reads the memory through the
   descriptor, which is closed after the buffer exists. It returns NULL if the memfd or mapping
   fails. */
static struct wl_buffer* makeBuffer(struct witness* w) {
    int stride = w->width * 4;
    size_t size = (size_t)stride * w->height;
    int fd = memfd_create("wl_witness", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) return NULL;
    uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return NULL;
    }
    for (size_t i = 0; i < size / 4; ++i) pixels[i] = 0xff3060a0;
    munmap(pixels, size);
    struct wl_shm_pool* pool = wl_shm_create_pool(w->shm, fd, (int32_t)size);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w->width, w->height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

/* animation: two buffers drawn in turn, a new picture at every frame callback */
static void drawFrame(struct witness* w);
/* A frame callback fires once and is then dead, so it is destroyed here. Drawing the next picture
   requests the next callback, which keeps the animation chained to the compositor's frames. */
static void frameDone(void* data, struct wl_callback* cb, uint32_t time) {
    wl_callback_destroy(cb);
    drawFrame(data);
}
static const struct wl_callback_listener frameListener = {frameDone};

static void makeAnimationBuffers(struct witness* w) {
    /* Size is unchanged, so both buffers are kept. Otherwise each old buffer is destroyed and its
       pixels unmapped with the old size before new ones are made. */
    if (w->bufferWidth == w->width && w->bufferHeight == w->height) return;
    for (int i = 0; i < 2; ++i) {
        if (w->buffers[i]) {
            wl_buffer_destroy(w->buffers[i]);
            munmap(w->pixels[i], (size_t)w->bufferWidth * w->bufferHeight * 4);
        }
        size_t size = (size_t)w->width * w->height * 4;
        int fd = memfd_create("wl_witness", MFD_CLOEXEC);
        /* Animation cannot go on without its buffers, so a failed memfd or resize ends the
           process. */
        if (fd < 0 || ftruncate(fd, (off_t)size) != 0) exit(1);
        /* Unlike makeBuffer, this mapping stays for the buffer's life, because drawFrame writes
           into it every frame. */
        w->pixels[i] = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        struct wl_shm_pool* pool = wl_shm_create_pool(w->shm, fd, (int32_t)size);
        w->buffers[i] = wl_shm_pool_create_buffer(pool, 0, w->width, w->height, w->width * 4, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
    }
    w->bufferWidth = w->width;
    w->bufferHeight = w->height;
}

static void drawFrame(struct witness* w) {
    makeAnimationBuffers(w);
    /* Frames alternate between the two buffers: even frames use buffer 0 and odd frames buffer 1. */
    int i = (int)(w->frame & 1);
    uint32_t* p = w->pixels[i];
    unsigned shift = w->frame * 7;
    for (int y = 0; y < w->height; ++y)
        for (int x = 0; x < w->width; ++x) {
            /* Bands are 64-pixel cells, and the shift moves them 7 pixels a frame. At frame 2, x
               50, y 70: shift 14, so band = 64/64 + 70/64 = 2. */
            unsigned band = ((unsigned)x + shift) / 64 + (unsigned)y / 64;
            p[(size_t)y * w->width + x] = 0xff000000u | ((band * 40u) & 0xff) << 16 | ((band * 90u + y) & 0xff) << 8 |
                                          ((x + shift) & 0xff);
        }
    ++w->frame;
    /* The frame callback is requested before the commit so that it belongs to this commit's
       picture. */
    wl_callback_add_listener(wl_surface_frame(w->surface), &frameListener, w);
    wl_surface_attach(w->surface, w->buffers[i], 0, 0);
    wl_surface_damage(w->surface, 0, 0, w->width, w->height);
    wl_surface_commit(w->surface);
}

/* keyboard */
static void kbKeymap(void* data, struct wl_keyboard* k, uint32_t format, int32_t fd, uint32_t size) {
    struct witness* w = data;
    /* Only XKB text keymaps are understood. Another format closes the descriptor and keeps the
       current keymap and state. */
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    /* A private read-only mapping of the keymap text. The descriptor can be closed at once,
       because the mapping stays valid until munmap. */
    char* text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    struct xkb_keymap* keymap =
        xkb_keymap_new_from_string(w->xkb, text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    /* If compilation fails, the previous keymap and state remain in use. */
    if (!keymap) {
        fprintf(stderr, "wl_witness: a keymap did not compile\n");
        return;
    }
    /* A fresh xkb_state starts with no modifiers, until the next modifiers event updates it. */
    if (w->state) xkb_state_unref(w->state);
    if (w->keymap) xkb_keymap_unref(w->keymap);
    w->keymap = keymap;
    w->state = xkb_state_new(keymap);
}
static void kbEnter(void* data, struct wl_keyboard* k, uint32_t serial, struct wl_surface* s, struct wl_array* keys) {
    struct witness* w = data;
    /* Printed on every enter, so a test may see "focus" more than once. */
    w->focused = 1;
    printf("focus\n");
    fflush(stdout);
}
static void kbLeave(void* data, struct wl_keyboard* k, uint32_t serial, struct wl_surface* s) {}
static void kbKey(void* data, struct wl_keyboard* k, uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
    struct witness* w = data;
    /* Keys before any keymap has arrived print nothing. */
    if (!w->state) return;
    /* Wayland sends evdev key codes, and XKB keycodes are those plus 8. */
    xkb_keycode_t code = key + 8;
    xkb_keysym_t sym = xkb_state_key_get_one_sym(w->state, code);
    char name[64];
    /* A keysym with no name prints as hex, such as 0x1234. */
    if (xkb_keysym_get_name(sym, name, sizeof name) < 0) snprintf(name, sizeof name, "0x%x", sym);
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        printf("key_press %s", name);
        char utf8[32];
        /* Text is printed only on press, and only when the key produces some; a bare Shift press
           prints just its keysym. */
        if (xkb_state_key_get_utf8(w->state, code, utf8, sizeof utf8) > 0) {
            putchar(' ');
            printText(utf8);
        }
        putchar('\n');
    } else {
        printf("key_release %s\n", name);
    }
    fflush(stdout);
}
static void kbModifiers(void* data, struct wl_keyboard* k, uint32_t serial, uint32_t depressed, uint32_t latched,
                        uint32_t locked, uint32_t group) {
    struct witness* w = data;
    /* Layout depression and latching are passed as 0; only the locked group comes from the
       compositor. */
    if (w->state) xkb_state_update_mask(w->state, depressed, latched, locked, 0, 0, group);
}
static void kbRepeat(void* data, struct wl_keyboard* k, int32_t rate, int32_t delay) {}
static const struct wl_keyboard_listener keyboardListener = {kbKeymap, kbEnter, kbLeave, kbKey, kbModifiers, kbRepeat};

/* pointer */
static int xButton(uint32_t button) {
    /* Left, middle and right map to X's 1, 2 and 3. Any other button prints its raw evdev code. */
    switch (button) {
    case BTN_LEFT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_RIGHT: return 3;
    default: return (int)button;
    }
}
static void ptEnter(void* data, struct wl_pointer* p, uint32_t serial, struct wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
    struct witness* w = data;
    /* The entry position is printed as a motion line and stored, so a click right after entering
       has coordinates. */
    w->x = wl_fixed_to_double(x);
    w->y = wl_fixed_to_double(y);
    printf("motion %.0f %.0f\n", w->x, w->y);
    fflush(stdout);
}
static void ptLeave(void* data, struct wl_pointer* p, uint32_t serial, struct wl_surface* s) {}
static void ptMotion(void* data, struct wl_pointer* p, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    struct witness* w = data;
    w->x = wl_fixed_to_double(x);
    w->y = wl_fixed_to_double(y);
    printf("motion %.0f %.0f\n", w->x, w->y);
    fflush(stdout);
}
static void ptButton(void* data, struct wl_pointer* p, uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
    struct witness* w = data;
    /* Button events carry no position, so the last position from enter or motion is printed. */
    printf("%s %d %.0f %.0f\n", state == WL_POINTER_BUTTON_STATE_PRESSED ? "button_press" : "button_release",
           xButton(button), w->x, w->y);
    fflush(stdout);
}
static void ptAxis(void* data, struct wl_pointer* p, uint32_t time, uint32_t axis, wl_fixed_t value) {
    struct witness* w = data;
    /* Axis values above 1 are ignored, so the two-element arrays are never overrun. */
    if (axis > 1) return;
    w->axis[axis] += wl_fixed_to_double(value);
    w->axisSeen[axis] = 1;
}
/* Scroll lines are printed per pointer frame. Two vertical axis events of 10 and 5, with two
   discrete events of 1 and a wheel source, print "scroll vertical 15.00 2 0". Discrete steps
   without any axis event print nothing but are still cleared. */
static void ptFrame(void* data, struct wl_pointer* p) {
    struct witness* w = data;
    static const char* names[2] = {"vertical", "horizontal"};
    for (int a = 0; a < 2; ++a) {
        if (!w->axisSeen[a]) continue;
        printf("scroll %s %.2f %d %d\n", names[a], w->axis[a], w->discrete[a], w->source);
        w->axis[a] = 0;
        w->discrete[a] = 0;
        w->axisSeen[a] = 0;
    }
    /* The source is reset after every frame, even one without scrolling, so it never carries over. */
    w->source = -1;
    fflush(stdout);
}
static void ptAxisSource(void* data, struct wl_pointer* p, uint32_t source) {
    struct witness* w = data;
    w->source = (int)source;
}
static void ptAxisStop(void* data, struct wl_pointer* p, uint32_t time, uint32_t axis) {}
static void ptAxisDiscrete(void* data, struct wl_pointer* p, uint32_t axis, int32_t discrete) {
    struct witness* w = data;
    if (axis <= 1) w->discrete[axis] += discrete;
}
/* Only discrete events feed the step count; value120 events are ignored. */
static void ptAxisValue120(void* data, struct wl_pointer* p, uint32_t axis, int32_t value120) {}
static const struct wl_pointer_listener pointerListener = {ptEnter,      ptLeave,    ptMotion,       ptButton,
                                                           ptAxis,       ptFrame,    ptAxisSource,   ptAxisStop,
                                                           ptAxisDiscrete, ptAxisValue120};

static void seatCapabilities(void* data, struct wl_seat* seat, uint32_t caps) {
    struct witness* w = data;
    /* Each device is taken at most once; the null checks stop a repeated capabilities event from
       creating a second one. */
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !w->keyboard) {
        w->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(w->keyboard, &keyboardListener, w);
    }
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !w->pointer) {
        w->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(w->pointer, &pointerListener, w);
    }
}
static void seatName(void* data, struct wl_seat* seat, const char* name) {}
static const struct wl_seat_listener seatListener = {seatCapabilities, seatName};

/* shell */
static void wmPing(void* data, struct xdg_wm_base* wm, uint32_t serial) { xdg_wm_base_pong(wm, serial); }
/* Answering pings keeps the compositor from treating the window as unresponsive. */
static const struct xdg_wm_base_listener wmListener = {wmPing};

static void toplevelConfigure(void* data, struct xdg_toplevel* t, int32_t width, int32_t height, struct wl_array* s) {
    struct witness* w = data;
    /* A zero width or height lets the client choose, so the previous size is kept. */
    if (width > 0 && height > 0) {
        w->width = width;
        w->height = height;
    }
}
/* Closing the window ends the process at once. */
static void toplevelClose(void* data, struct xdg_toplevel* t) { exit(0); }
static void toplevelBounds(void* data, struct xdg_toplevel* t, int32_t width, int32_t height) {}
static void toplevelCapabilities(void* data, struct xdg_toplevel* t, struct wl_array* c) {}
static const struct xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, toplevelBounds,
                                                              toplevelCapabilities};

static void surfaceConfigure(void* data, struct xdg_surface* s, uint32_t serial) {
    struct witness* w = data;
    /* The configure is acknowledged before anything is committed, so the commit below answers it. */
    xdg_surface_ack_configure(s, serial);
    /* With animation, only the first configure starts drawing. Later sizes are picked up by
       makeAnimationBuffers at the next frame callback. */
    if (w->animate) {
        int first = !w->configured;
        w->configured = 1;
        if (first) drawFrame(w);
        maybeReady(w);
        return;
    }
    /* Without animation, each configure makes a new single-colour buffer at the current size and
       commits it. If makeBuffer fails, a null buffer is attached. */
    if (w->buffer) wl_buffer_destroy(w->buffer);
    w->buffer = makeBuffer(w);
    wl_surface_attach(w->surface, w->buffer, 0, 0);
    wl_surface_damage(w->surface, 0, 0, w->width, w->height);
    wl_surface_commit(w->surface);
    w->configured = 1;
    maybeReady(w);
}
static const struct xdg_surface_listener surfaceListener = {surfaceConfigure};

static void global(void* data, struct wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
    struct witness* w = data;
    if (!strcmp(interface, wl_compositor_interface.name)) {
        /* compositor is bound at version 4 and the seat at its announced version capped at 5; only
           the first seat is taken. */
        w->compositor = wl_registry_bind(r, name, &wl_compositor_interface, 4);
    } else if (!strcmp(interface, wl_shm_interface.name)) {
        w->shm = wl_registry_bind(r, name, &wl_shm_interface, 1);
    } else if (!strcmp(interface, xdg_wm_base_interface.name)) {
        w->wm = wl_registry_bind(r, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(w->wm, &wmListener, w);
    } else if (!strcmp(interface, wl_seat_interface.name) && !w->seat) {
        w->seat = wl_registry_bind(r, name, &wl_seat_interface, version < 5 ? version : 5);
        wl_seat_add_listener(w->seat, &seatListener, w);
    }
}
static void globalRemove(void* data, struct wl_registry* r, uint32_t name) {}
static const struct wl_registry_listener registryListener = {global, globalRemove};

int main(int argc, char** argv) {
    struct witness w;
    memset(&w, 0, sizeof w);
    /* --animate is recognised only as the first argument. */
    w.animate = argc > 1 && !strcmp(argv[1], "--animate");
    w.width = 640;
    w.height = 480;
    w.source = -1;
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_witness: cannot connect to the compositor\n");
        return 1;
    }
    w.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &w);
    /* This roundtrip delivers the globals. Seat capabilities and the keymap arrive later, in the
       event loop. */
    wl_display_roundtrip(display);
    if (!w.compositor || !w.shm || !w.wm || !w.seat) {
        fprintf(stderr, "wl_witness: the compositor lacks a needed global\n");
        return 1;
    }
    w.surface = wl_compositor_create_surface(w.compositor);
    w.xdgSurface = xdg_wm_base_get_xdg_surface(w.wm, w.surface);
    xdg_surface_add_listener(w.xdgSurface, &surfaceListener, &w);
    w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
    xdg_toplevel_add_listener(w.toplevel, &toplevelListener, &w);
    xdg_toplevel_set_title(w.toplevel, "wl_witness");
    xdg_toplevel_set_app_id(w.toplevel, "wl_witness");
    /* The first commit has no buffer attached. It asks the compositor for the initial configure,
       which then draws the window. */
    wl_surface_commit(w.surface);

    /* The loop works as in wl_clip_offer. It waits on the Wayland socket and on standard input,
       and ends when stdin closes or the connection fails. */
    struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) < 0) break;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c[64];
            if (read(0, c, sizeof c) <= 0) break;
        }
    }
    wl_display_disconnect(display);
    return 0;
}
