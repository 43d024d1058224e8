/* SPDX-License-Identifier: GPL-3.0-or-later */
/* wl_clip_offer: puts a text on a wlroots compositor's clipboard through data control,
 * the way a password manager does when asked with --secret: the text offered as plain
 * text and, beside it, the "x-kde-passwordManagerHint" type with the value "secret".
 *
 *   wl_clip_offer [--secret] TEXT
 *
 * Prints "ready" once the compositor has the selection, answers every paste, and ends
 * when another program takes the clipboard over or its standard input closes.
 */
#include "wlr-data-control-unstable-v1-client.h"

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

/* Only the first seat announced is bound; the !seat test makes later ones leave it unchanged. */
static struct wl_seat* seat;
static struct zwlr_data_control_manager_v1* manager;
static const char* text;
static int secret;
static int done;

static void global(void* data, struct wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
    /* Both globals are bound at version 1. A second data control manager announcement would
       replace the stored pointer. */
    if (!strcmp(interface, wl_seat_interface.name) && !seat)
        seat = wl_registry_bind(r, name, &wl_seat_interface, 1);
    else if (!strcmp(interface, zwlr_data_control_manager_v1_interface.name))
        manager = wl_registry_bind(r, name, &zwlr_data_control_manager_v1_interface, 1);
}
static void globalRemove(void* data, struct wl_registry* r, uint32_t name) {}
static const struct wl_registry_listener registryListener = {global, globalRemove};

/* Runs once for each paste, with the MIME type the pasting client asked for. The hint type gets
   the word "secret", and any other offered type gets the text. Writes can be partial, so the loop
   advances by each count written and stops on an error or a zero write. Closing the descriptor
   ends the paste for the reader. */
static void send(void* data, struct zwlr_data_control_source_v1* s, const char* type, int32_t fd) {
    const char* what = strcmp(type, "x-kde-passwordManagerHint") ? text : "secret";
    size_t left = strlen(what);
    while (left > 0) {
        ssize_t n = write(fd, what, left);
        if (n <= 0) break;
        what += n;
        left -= (size_t)n;
    }
    close(fd);
}
/* The compositor cancels the source when another client sets the selection; done then ends the
   event loop in main. */
static void cancelled(void* data, struct zwlr_data_control_source_v1* s) { done = 1; }
static const struct zwlr_data_control_source_v1_listener sourceListener = {send, cancelled};

int main(int argc, char** argv) {
    int i = 1;
    /* --secret is recognised only as the first argument, so "wl_clip_offer TEXT --secret" offers
       "TEXT". */
    if (i < argc && !strcmp(argv[i], "--secret")) {
        secret = 1;
        ++i;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: wl_clip_offer [--secret] TEXT\n");
        return 2;
    }
    text = argv[i];
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_clip_offer: cannot connect to the compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        fprintf(stderr, "wl_clip_offer: no data control\n");
        return 1;
    }
    struct zwlr_data_control_device_v1* device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
    struct zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(manager);
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, NULL);
    /* The hint type is offered only with --secret, so without it the source carries just the two
       plain text types. */
    zwlr_data_control_source_v1_offer(source, "text/plain;charset=utf-8");
    zwlr_data_control_source_v1_offer(source, "text/plain");
    if (secret) zwlr_data_control_source_v1_offer(source, "x-kde-passwordManagerHint");
    zwlr_data_control_device_v1_set_selection(device, source);
    /* The roundtrip makes the compositor process set_selection before "ready" is printed, so a
       test may paste as soon as it reads that line. */
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    /* The second entry polls descriptor 0, standard input, beside the Wayland socket. */
    struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {0, POLLIN, 0}};
    while (!done) {
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        wl_display_flush(display);
        /* After a successful prepare_read, each path must either read or cancel. A poll error
           therefore cancels before leaving. */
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
        /* Input on stdin is read and dropped. read returns 0 at end of file, or fails, and the
           loop then ends. */
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c[64];
            if (read(0, c, sizeof c) <= 0) break;
        }
    }
    wl_display_disconnect(display);
    return 0;
}
