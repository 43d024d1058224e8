/* SPDX-License-Identifier: GPL-3.0-or-later */
// A Wayland witness for the GNOME desktop tests: one fullscreen window that reports
// the input it receives on standard output, one line each:
//   ready                      the window is mapped and shown
//   size W H                   the compositor gave the window this size
//   focus                      the keyboard focus arrived
//   enter X Y / motion X Y     pointer position in surface pixels (rounded)
//   button press|release CODE  evdev button code (272 left, 273 right)
//   axis v|h VALUE             scroll amount (rounded), also per discrete step
//   key press|release NAME TEXT  keysym name and its text ("-" when none)
//   clip TEXT                  the clipboard's plain text, after "paste" or Control+V
// Commands on standard input, one a line:
//   cursor                     shows a 24x24 red pointer over the window
//   paste                      reads the clipboard
//   copy TEXT                  offers TEXT as the clipboard (needs a serial from input)
//   copy-secret TEXT           the same, also offered as x-kde-passwordManagerHint, as
//                              password managers mark what they copy
#define _GNU_SOURCE
#include "xdg-shell-client-protocol.h"

#include <errno.h>
#include <stdarg.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

// The state is global because every listener is registered with NULL user data.
static struct wl_display* display;
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct wl_seat* seat;
static struct wl_pointer* pointer;
static struct wl_keyboard* keyboard;
static struct wl_data_device_manager* data_manager;
static struct wl_data_device* data_device;
// The latest clipboard offer, replaced by dd_selection. It is NULL while the clipboard is empty.
static struct wl_data_offer* selection_offer;
static struct wl_surface* surface;
// The cursor surface and buffer are created on the first apply_cursor that gets past its checks,
// then reused. The buffer has no release listener, so it survives.
static struct wl_surface* cursor_surface;
static struct wl_buffer* cursor_buffer;
static struct xdg_surface* xdg_surface;
static struct xdg_toplevel* toplevel;
static struct xkb_context* xkb;
static struct xkb_keymap* keymap;
static struct xkb_state* xkb_state;
// The buffer size until a toplevel configure supplies a positive size.
static int width = 640, height = 480;
// Becomes 1 at the first frame callback. It makes "ready" print once and stops further frame
// requests.
static int shown = 0;
static int want_cursor = 0;
// wl_pointer_set_cursor must quote the serial of the latest enter.
static uint32_t pointer_serial = 0;
static int pointer_entered = 0; // serials may start at 0
// The last serial from a button, a key or keyboard focus. It is 0 before any such event, and copy
// hands it to set_selection.
static uint32_t input_serial = 0;
// A heap copy of the text that source_send serves. Each copy replaces it.
static char* copy_text = NULL;

static void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Flushes after every line, so a reader on a pipe sees each report at once.
static void say(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
    putchar('\n');
    fflush(stdout);
}

// Creates a memfd of w*4*h bytes, fills it and unmaps it. For 640x480 that is a stride of 2560 and
// 1228800 bytes. The pool and the descriptor can be released right away because the wl_buffer
// keeps the memory. With XRGB8888 the top byte is ignored.
static struct wl_buffer* make_buffer(int w, int h, uint32_t colour) {
    int stride = w * 4, size = stride * h;
    int fd = memfd_create("gnome-witness", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) exit(2);
    uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) exit(2);
    for (int i = 0; i < w * h; ++i) pixels[i] = colour;
    munmap(pixels, size);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w, h, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Only window buffers get this listener, and xdg_configure makes a new one each time, so each is
// destroyed once the compositor lets go of it.
static void buffer_release(void* data, struct wl_buffer* buffer) {
    (void)data;
    wl_buffer_destroy(buffer);
}
static const struct wl_buffer_listener buffer_listener = {buffer_release};

// Needs a pointer, an enter serial and the "cursor" command. It is called from both p_enter and
// command, so whichever happens second applies the cursor. The hotspot is at (2, 3).
static void apply_cursor(void) {
    if (!pointer || !pointer_entered || !want_cursor) return;
    if (!cursor_surface) {
        cursor_surface = wl_compositor_create_surface(compositor);
        cursor_buffer = make_buffer(24, 24, 0xffff0000);
    }
    // The surface takes its role first, then its picture.
    wl_pointer_set_cursor(pointer, pointer_serial, cursor_surface, 2, 3);
    wl_surface_attach(cursor_surface, cursor_buffer, 0, 0);
    wl_surface_damage(cursor_surface, 0, 0, 24, 24);
    wl_surface_commit(cursor_surface);
}

// ---- pointer
static void p_enter(void* d, struct wl_pointer* p, uint32_t serial, struct wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
    (void)d, (void)p, (void)s;
    // Keeps the serial for set_cursor and marks that a serial exists, then reapplies the cursor,
    // which each enter requires.
    pointer_serial = serial;
    pointer_entered = 1;
    // Adding 0.5 before the cast rounds non-negative positions, so 10.6 becomes 11.
    say("enter %d %d", (int)(wl_fixed_to_double(x) + 0.5), (int)(wl_fixed_to_double(y) + 0.5));
    apply_cursor();
}
static void p_leave(void* d, struct wl_pointer* p, uint32_t serial, struct wl_surface* s) {
    (void)d, (void)p, (void)serial, (void)s;
    say("leave");
}
static void p_motion(void* d, struct wl_pointer* p, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    (void)d, (void)p, (void)time;
    say("motion %d %d", (int)(wl_fixed_to_double(x) + 0.5), (int)(wl_fixed_to_double(y) + 0.5));
}
static void p_button(void* d, struct wl_pointer* p, uint32_t serial, uint32_t time, uint32_t button, uint32_t state) {
    (void)d, (void)p, (void)time;
    // A button press or release serial can authorise a later copy.
    input_serial = serial;
    say("button %s %u", state == WL_POINTER_BUTTON_STATE_PRESSED ? "press" : "release", button);
}
static void p_axis(void* d, struct wl_pointer* p, uint32_t time, uint32_t axis, wl_fixed_t value) {
    (void)d, (void)p, (void)time;
    // The cast truncates toward zero, so 10.7 becomes 10 and -10.7 becomes -10.
    say("axis %s %d", axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? "v" : "h", (int)wl_fixed_to_double(value));
}
static void p_frame(void* d, struct wl_pointer* p) { (void)d, (void)p; }
static void p_axis_source(void* d, struct wl_pointer* p, uint32_t s) { (void)d, (void)p, (void)s; }
static void p_axis_stop(void* d, struct wl_pointer* p, uint32_t t, uint32_t a) { (void)d, (void)p, (void)t, (void)a; }
static void p_axis_discrete(void* d, struct wl_pointer* p, uint32_t axis, int32_t steps) {
    (void)d, (void)p;
    // One line for each discrete event, with its signed step count.
    say("discrete %s %d", axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? "v" : "h", steps);
}
// The entries follow the order of wl_pointer_listener. The seat is bound at version 5 at most, so
// events after axis_discrete are never sent and the final NULL is never called.
static const struct wl_pointer_listener pointer_listener = {p_enter, p_leave, p_motion, p_button, p_axis,
                                                            p_frame, p_axis_source, p_axis_stop, p_axis_discrete, NULL};

// Declared early because k_key pastes on Control+V.
static void paste(void);

// ---- keyboard
static void k_keymap(void* d, struct wl_keyboard* k, uint32_t format, int fd, uint32_t size) {
    (void)d, (void)k;
    // Only XKB text keymaps are understood. The descriptor is closed on every path.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    char* text = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    // The old state and keymap are released before replacement. If compiling fails, xkb_state
    // becomes NULL and k_key reports no keys.
    if (xkb_state) xkb_state_unref(xkb_state);
    if (keymap) xkb_keymap_unref(keymap);
    keymap = xkb_keymap_new_from_string(xkb, text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    xkb_state = keymap ? xkb_state_new(keymap) : NULL;
}
static void k_enter(void* d, struct wl_keyboard* k, uint32_t serial, struct wl_surface* s, struct wl_array* keys) {
    (void)d, (void)k, (void)s, (void)keys;
    // Keyboard focus also yields a serial that copy can use.
    input_serial = serial;
    say("focus");
}
static void k_leave(void* d, struct wl_keyboard* k, uint32_t serial, struct wl_surface* s) {
    (void)d, (void)k, (void)serial, (void)s;
    say("unfocus");
}
static void k_key(void* d, struct wl_keyboard* k, uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
    (void)d, (void)k, (void)time;
    input_serial = serial;
    if (!xkb_state) return;
    // Wayland sends evdev codes, and XKB keycodes are 8 higher, so KEY_A, 30, becomes 38.
    xkb_keysym_t sym = xkb_state_key_get_one_sym(xkb_state, key + 8);
    char name[64], text[64];
    xkb_keysym_get_name(sym, name, sizeof name);
    // No text, or a control character such as tab, 0x09, is reported as "-".
    if (xkb_state_key_get_utf8(xkb_state, key + 8, text, sizeof text) <= 0 || (unsigned char)text[0] < 0x20)
        strcpy(text, "-");
    // The key line is printed before any paste, so a "clip" line follows its "key press v".
    say("key %s %s %s", state == WL_KEYBOARD_KEY_STATE_PRESSED ? "press" : "release", name, text);
    // Control+V pastes, as an editor would.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED && sym == XKB_KEY_v &&
        xkb_state_mod_name_is_active(xkb_state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0)
        paste();
}
static void k_modifiers(void* d, struct wl_keyboard* k, uint32_t serial, uint32_t dep, uint32_t lat, uint32_t lock,
                        uint32_t group) {
    (void)d, (void)k, (void)serial;
    // Tracks the compositor's modifier state so the Control check and shifted text are correct.
    // The group is passed as the locked layout.
    if (xkb_state) xkb_state_update_mask(xkb_state, dep, lat, lock, 0, 0, group);
}
static void k_repeat(void* d, struct wl_keyboard* k, int32_t rate, int32_t delay) { (void)d, (void)k, (void)rate, (void)delay; }
static const struct wl_keyboard_listener keyboard_listener = {k_keymap, k_enter, k_leave, k_key, k_modifiers, k_repeat};

static void seat_capabilities(void* d, struct wl_seat* s, uint32_t caps) {
    (void)d;
    // Each device is fetched once, even if capabilities are announced again.
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
        pointer = wl_seat_get_pointer(s);
        wl_pointer_add_listener(pointer, &pointer_listener, NULL);
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard) {
        keyboard = wl_seat_get_keyboard(s);
        wl_keyboard_add_listener(keyboard, &keyboard_listener, NULL);
    }
}
static void seat_name(void* d, struct wl_seat* s, const char* n) { (void)d, (void)s, (void)n; }
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_name};

// ---- clipboard
static void offer_offer(void* d, struct wl_data_offer* o, const char* type) { (void)d, (void)o, (void)type; }
// Offered MIME types are ignored, because paste always asks for UTF-8 plain text.
static const struct wl_data_offer_listener offer_listener = {offer_offer, NULL, NULL};
static void dd_data_offer(void* d, struct wl_data_device* dd, struct wl_data_offer* offer) {
    (void)d, (void)dd;
    // Every new offer needs its listener before it can appear as the selection.
    wl_data_offer_add_listener(offer, &offer_listener, NULL);
}
static void dd_enter(void* d, struct wl_data_device* dd, uint32_t s, struct wl_surface* f, wl_fixed_t x, wl_fixed_t y,
                     struct wl_data_offer* o) {
    (void)d, (void)dd, (void)s, (void)f, (void)x, (void)y, (void)o;
}
static void dd_leave(void* d, struct wl_data_device* dd) { (void)d, (void)dd; }
static void dd_motion(void* d, struct wl_data_device* dd, uint32_t t, wl_fixed_t x, wl_fixed_t y) {
    (void)d, (void)dd, (void)t, (void)x, (void)y;
}
static void dd_drop(void* d, struct wl_data_device* dd) { (void)d, (void)dd; }
static void dd_selection(void* d, struct wl_data_device* dd, struct wl_data_offer* offer) {
    (void)d, (void)dd;
    // The previous offer is destroyed. A NULL offer means the clipboard was cleared.
    if (selection_offer) wl_data_offer_destroy(selection_offer);
    selection_offer = offer;
}
static const struct wl_data_device_listener data_device_listener = {dd_data_offer, dd_enter, dd_leave,
                                                                    dd_motion,     dd_drop,  dd_selection};

// Asks the source to write into a pipe and blocks reading it. Closing its own write end lets end
// of file arrive when the source closes its end. The flush sends the request before the read
// blocks.
static void paste(void) {
    if (!selection_offer) {
        say("clip -");
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) exit(2);
    wl_data_offer_receive(selection_offer, "text/plain;charset=utf-8", fds[1]);
    close(fds[1]);
    wl_display_flush(display);
    char text[4096];
    size_t used = 0;
    for (;;) {
        ssize_t n = read(fds[0], text + used, sizeof text - 1 - used);
        // Stops at end of file, on an error, or when 4095 bytes are in, which leaves room for the
        // terminator.
        if (n <= 0 || (used += (size_t)n) >= sizeof text - 1) break;
    }
    close(fds[0]);
    text[used] = 0;
    say("clip %s", text);
}

static void source_target(void* d, struct wl_data_source* s, const char* t) { (void)d, (void)s, (void)t; }
// Writes the current copy_text whatever type was asked for, including the password hint type, then
// closes the descriptor to end the transfer.
static void source_send(void* d, struct wl_data_source* s, const char* type, int fd) {
    (void)d, (void)s, (void)type;
    if (copy_text) {
        ssize_t ignored = write(fd, copy_text, strlen(copy_text));
        (void)ignored;
    }
    close(fd);
}
// Sent when the selection is taken over. Only the source is destroyed, and copy_text stays.
static void source_cancelled(void* d, struct wl_data_source* s) {
    (void)d;
    wl_data_source_destroy(s);
}
static const struct wl_data_source_listener source_listener = {source_target, source_send, source_cancelled, NULL,
                                                               NULL, NULL};

// Builds a new source for each call. It offers two plain-text types, plus the hint type when
// secret is set, and claims the selection with the last input serial. "copied" confirms the
// request was sent, not that the compositor accepted it.
static void copy(const char* text, int secret) {
    free(copy_text);
    copy_text = strdup(text);
    struct wl_data_source* source = wl_data_device_manager_create_data_source(data_manager);
    wl_data_source_add_listener(source, &source_listener, NULL);
    wl_data_source_offer(source, "text/plain;charset=utf-8");
    wl_data_source_offer(source, "text/plain");
    if (secret) wl_data_source_offer(source, "x-kde-passwordManagerHint");
    wl_data_device_set_selection(data_device, source, input_serial);
    say("copied");
}

// ---- window
static void wm_ping(void* d, struct xdg_wm_base* b, uint32_t serial) {
    (void)d;
    // A ping must be answered.
    xdg_wm_base_pong(b, serial);
}
static const struct xdg_wm_base_listener wm_listener = {wm_ping};

// The first frame callback shows the window was drawn, so "ready" is printed only then and only
// once.
static void frame_done(void* d, struct wl_callback* cb, uint32_t t) {
    (void)d, (void)t;
    wl_callback_destroy(cb);
    if (!shown) {
        shown = 1;
        say("ready");
    }
}
static const struct wl_callback_listener frame_listener = {frame_done};

// The configure must be acknowledged before the commit. The new white buffer uses the size that
// top_configure may have just stored, since the toplevel event comes before this one.
static void xdg_configure(void* d, struct xdg_surface* s, uint32_t serial) {
    (void)d;
    xdg_surface_ack_configure(s, serial);
    struct wl_buffer* buffer = make_buffer(width, height, 0xffffffff);
    wl_buffer_add_listener(buffer, &buffer_listener, NULL);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    if (!shown) wl_callback_add_listener(wl_surface_frame(surface), &frame_listener, NULL);
    wl_surface_commit(surface);
}
static const struct xdg_surface_listener xdg_surface_listener = {xdg_configure};

static void top_configure(void* d, struct xdg_toplevel* t, int32_t w, int32_t h, struct wl_array* states) {
    (void)d, (void)t, (void)states;
    // A width or height of 0 leaves the choice to the client, so the current size is kept. Only a
    // real change is reported, for example "size 1280 800".
    if (w > 0 && h > 0 && (w != width || h != height)) {
        width = w, height = h;
        say("size %d %d", w, h);
    }
}
// A close request is ignored. The program ends only when its input closes or the connection fails.
static void top_close(void* d, struct xdg_toplevel* t) { (void)d, (void)t; }
static const struct xdg_toplevel_listener toplevel_listener = {top_configure, top_close, NULL, NULL};

// Interfaces are bound at fixed versions. The seat is capped at 5 to match the pointer listener
// table.
static void global(void* d, struct wl_registry* r, uint32_t name, const char* iface, uint32_t version) {
    (void)d;
    if (!strcmp(iface, wl_compositor_interface.name))
        compositor = wl_registry_bind(r, name, &wl_compositor_interface, 4);
    else if (!strcmp(iface, wl_shm_interface.name))
        shm = wl_registry_bind(r, name, &wl_shm_interface, 1);
    else if (!strcmp(iface, xdg_wm_base_interface.name)) {
        wm_base = wl_registry_bind(r, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(wm_base, &wm_listener, NULL);
    } else if (!strcmp(iface, wl_seat_interface.name)) {
        seat = wl_registry_bind(r, name, &wl_seat_interface, version < 5 ? version : 5);
        wl_seat_add_listener(seat, &seat_listener, NULL);
    } else if (!strcmp(iface, wl_data_device_manager_interface.name))
        data_manager = wl_registry_bind(r, name, &wl_data_device_manager_interface, 3);
}
static void global_remove(void* d, struct wl_registry* r, uint32_t name) { (void)d, (void)r, (void)name; }
static const struct wl_registry_listener registry_listener = {global, global_remove};

// "copy " needs the space, so "copy-secret x" falls through to the next test. Unknown lines are
// ignored.
static void command(char* line) {
    if (!strcmp(line, "cursor")) {
        want_cursor = 1;
        apply_cursor();
    } else if (!strcmp(line, "paste")) {
        paste();
    } else if (!strncmp(line, "copy ", 5)) {
        copy(line + 5, 0);
    } else if (!strncmp(line, "copy-secret ", 12)) {
        copy(line + 12, 1);
    }
}

int main(void) {
    // With NULL, the socket is taken from WAYLAND_DISPLAY.
    display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "gnome_witness: no Wayland display\n");
        return 1;
    }
    xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    // One roundtrip delivers the global list and binds everything needed before the check.
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base || !seat || !data_manager) {
        fprintf(stderr, "gnome_witness: the compositor lacks a needed interface\n");
        return 1;
    }
    // The data device is tied to the seat, so it can only be made once the seat is bound.
    data_device = wl_data_device_manager_get_data_device(data_manager, seat);
    wl_data_device_add_listener(data_device, &data_device_listener, NULL);
    surface = wl_compositor_create_surface(compositor);
    xdg_surface = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg_surface, &xdg_surface_listener, NULL);
    toplevel = xdg_surface_get_toplevel(xdg_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_title(toplevel, "gnome witness");
    xdg_toplevel_set_fullscreen(toplevel, NULL);
    // The first commit carries no buffer. It asks for the initial configure, which brings the
    // first buffer.
    wl_surface_commit(surface);

    // Holds command bytes until a newline arrives.
    char line[4096];
    size_t used = 0;
    for (;;) {
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        // Waits with no timeout on both the Wayland socket and standard input.
        struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            return 1;
        }
        // Every successful prepare_read is followed by either read_events or cancel_read.
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) < 0) return 1;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) return 1;
        // POLLHUP is included so a closed input reaches read(). That returns 0 and ends the
        // program with 0.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            ssize_t n = read(0, line + used, sizeof line - 1 - used);
            if (n <= 0) return 0;
            used += (size_t)n;
            char* nl;
            // Handles every complete line. A partial line stays for the next read.
            while ((nl = memchr(line, '\n', used))) {
                *nl = 0;
                command(line);
                // The bytes after the newline move to the front. For "paste\ncopy a", 12 bytes
                // with the newline at index 5, rest is 12 - 6 = 6, and "copy a" stays.
                size_t rest = used - (size_t)(nl + 1 - line);
                memmove(line, nl + 1, rest);
                used = rest;
            }
        }
    }
}
