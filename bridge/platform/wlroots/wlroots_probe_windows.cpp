// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_probe_windows.h"


#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
// After everything else: the protocol names an argument "namespace", a C++ keyword.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

namespace hb {

namespace {

// One buffer of one colour, `side` x `side` pixels.
wl_buffer* solidBuffer(wl_shm* shm, int width, int height, uint32_t colour) {
    size_t size = size_t(width) * height * 4;
    int fd = memfd_create("hostbridge-probe", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, off_t(size)) != 0) {
        close(fd);
        return nullptr;
    }
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::fill_n(static_cast<uint32_t*>(map), size / 4, colour);
    munmap(map, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

class WlrootsProbeWindow final : public ProbeWindow {
public:
    WlrootsProbeWindow(WaylandConnection& connection, WlrootsDisplays& displays, Rect frame)
        : connection_(connection), displays_(displays) {
        setFrame(frame);
    }
    ~WlrootsProbeWindow() override {
        drop();
        connection_.flush();
    }

    Rect frame() const override { return frame_; }

    void setFrame(Rect frame) override {
        frame_ = frame;
        // The output that holds the frame's corner; margins count from its corner.
        const WlrHead* holder = nullptr;
        for (DisplayID id : displays_.activeDisplays())
            if (displays_.bounds(id).contains({frame.x, frame.y})) holder = displays_.head(id);
        wl_output* output = holder ? connection_.output(holder->name) : nullptr;
        if (!output) {
            drop();
            return;
        }
        int width = std::max(1, int(std::lround(frame.width))), height = std::max(1, int(std::lround(frame.height)));
        if (output != output_ || width != width_ || height != height_) {
            drop();
            make(output, width, height);
        }
        if (!layer_) return;
        zwlr_layer_surface_v1_set_margin(layer_, int32_t(std::lround(frame.y - holder->y)), 0, 0,
                                         int32_t(std::lround(frame.x - holder->x)));
        show();
    }

    void setWhite(bool white) override {
        white_ = white;
        show();
        // Pushed to the compositor now: the probe measures from this moment.
        connection_.roundtrip();
    }

private:
    void make(wl_output* output, int width, int height) {
        if (!connection_.layerShell() || !connection_.compositor() || !connection_.shm()) return;
        static const zwlr_layer_surface_v1_listener listener = {
            [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
                zwlr_layer_surface_v1_ack_configure(layer, serial);
                static_cast<WlrootsProbeWindow*>(data)->configured_ = true;
            },
            [](void* data, zwlr_layer_surface_v1*) { static_cast<WlrootsProbeWindow*>(data)->drop(); },
        };
        surface_ = wl_compositor_create_surface(connection_.compositor());
        // Clicks go through to what lies beneath.
        wl_region* none = wl_compositor_create_region(connection_.compositor());
        wl_surface_set_input_region(surface_, none);
        wl_region_destroy(none);
        layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_.layerShell(), surface_, output,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "hostbridge-probe");
        zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
        zwlr_layer_surface_v1_set_size(layer_, uint32_t(width), uint32_t(height));
        zwlr_layer_surface_v1_set_anchor(layer_,
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, 0);
        wl_surface_commit(surface_);
        connection_.roundtrip();
        whiteBuffer_ = solidBuffer(connection_.shm(), width, height, 0xffffffff);
        blackBuffer_ = solidBuffer(connection_.shm(), width, height, 0xff000000);
        output_ = output, width_ = width, height_ = height;
    }

    void show() {
        if (!layer_ || !configured_) return;
        wl_surface_attach(surface_, white_ ? whiteBuffer_ : blackBuffer_, 0, 0);
        wl_surface_damage(surface_, 0, 0, width_, height_);
        wl_surface_commit(surface_);
        connection_.flush();
    }

    void drop() {
        if (layer_) zwlr_layer_surface_v1_destroy(layer_);
        if (surface_) wl_surface_destroy(surface_);
        if (whiteBuffer_) wl_buffer_destroy(whiteBuffer_);
        if (blackBuffer_) wl_buffer_destroy(blackBuffer_);
        layer_ = nullptr, surface_ = nullptr, whiteBuffer_ = nullptr, blackBuffer_ = nullptr;
        output_ = nullptr, configured_ = false;
    }

    WaylandConnection& connection_;
    WlrootsDisplays& displays_;
    Rect frame_;
    wl_output* output_ = nullptr;
    int width_ = 0, height_ = 0;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    wl_buffer* whiteBuffer_ = nullptr;
    wl_buffer* blackBuffer_ = nullptr;
    bool configured_ = false;
    bool white_ = false;
};

} // namespace

std::unique_ptr<ProbeWindow> WlrootsProbeWindows::make(Rect frame) {
    if (!connection_.layerShell()) return nullptr;
    auto window = std::make_unique<WlrootsProbeWindow>(connection_, displays_, frame);
    window->setWhite(false);
    return window;
}

} // namespace hb
