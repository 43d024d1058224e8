// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wayland_connection.h"

#include "platform/lost_desktop.h"

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "wlr-gamma-control-unstable-v1-client.h"
#include "wlr-output-management-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
// After everything else: the protocol names an argument "namespace", a C++ keyword.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

namespace hb {

namespace {

template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

const zxdg_output_v1_listener xdgOutputListener = {
    [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        static_cast<WlOutput*>(data)->x = x;
        static_cast<WlOutput*>(data)->y = y;
    },
    [](void* data, zxdg_output_v1*, int32_t w, int32_t h) {
        static_cast<WlOutput*>(data)->logicalWidth = w;
        static_cast<WlOutput*>(data)->logicalHeight = h;
    },
    [](void*, zxdg_output_v1*) {},
    [](void* data, zxdg_output_v1*, const char* name) { static_cast<WlOutput*>(data)->name = name; },
    [](void*, zxdg_output_v1*, const char*) {},
};

const wl_output_listener outputListener = {
    [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {},
    [](void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t refresh) {
        if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
        auto* o = static_cast<WlOutput*>(data);
        o->width = w, o->height = h, o->refresh = refresh;
    },
    [](void* data, wl_output*) { static_cast<WlOutput*>(data)->connection->fillCustomModes(); },
    [](void*, wl_output*, int32_t) {},
    [](void*, wl_output*, const char*) {},
    [](void*, wl_output*, const char*) {},
};

const zwlr_output_mode_v1_listener modeListener = {
    [](void* data, zwlr_output_mode_v1*, int32_t w, int32_t h) {
        auto* m = static_cast<WlrMode*>(data);
        m->width = w;
        m->height = h;
    },
    [](void* data, zwlr_output_mode_v1*, int32_t refresh) { static_cast<WlrMode*>(data)->refresh = refresh; },
    [](void* data, zwlr_output_mode_v1*) { static_cast<WlrMode*>(data)->preferred = true; },
    [](void* data, zwlr_output_mode_v1* mode) {
        // The head that owns it drops it; a mode outlives no head.
        static_cast<WlrMode*>(data)->object = nullptr;
        zwlr_output_mode_v1_destroy(mode);
    },
};

struct HeadContext {
    WaylandConnection* connection;
    WlrHead* head;
};

WlrHead* headOf(void* data) { return static_cast<WlrHead*>(data); }

const zwlr_output_head_v1_listener headListener = {
    [](void* data, zwlr_output_head_v1*, const char* name) { headOf(data)->name = name; },
    [](void* data, zwlr_output_head_v1*, const char* text) { headOf(data)->description = text; },
    [](void*, zwlr_output_head_v1*, int32_t, int32_t) {},
    [](void* data, zwlr_output_head_v1*, zwlr_output_mode_v1* object) {
        auto mode = std::make_unique<WlrMode>();
        mode->object = object;
        zwlr_output_mode_v1_add_listener(object, &modeListener, mode.get());
        headOf(data)->modes.push_back(std::move(mode));
    },
    [](void* data, zwlr_output_head_v1*, int32_t enabled) {
        headOf(data)->enabled = enabled != 0;
        if (!enabled) headOf(data)->current = nullptr;
    },
    [](void* data, zwlr_output_head_v1*, zwlr_output_mode_v1* object) {
        for (auto& m : headOf(data)->modes)
            if (m->object == object) headOf(data)->current = m.get();
    },
    [](void* data, zwlr_output_head_v1*, int32_t x, int32_t y) {
        headOf(data)->x = x;
        headOf(data)->y = y;
    },
    [](void* data, zwlr_output_head_v1*, int32_t transform) { headOf(data)->transform = transform; },
    [](void* data, zwlr_output_head_v1*, wl_fixed_t scale) { headOf(data)->scale = wl_fixed_to_double(scale); },
    [](void* data, zwlr_output_head_v1* object) {
        // Gone: marked here, dropped when the state is done.
        headOf(data)->object = nullptr;
        zwlr_output_head_v1_destroy(object);
    },
    [](void*, zwlr_output_head_v1*, const char*) {},
    [](void*, zwlr_output_head_v1*, const char*) {},
    [](void*, zwlr_output_head_v1*, const char*) {},
};

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

double WlrHead::logicalWidth() const {
    if (!current || scale <= 0) return 0;
    return (transform % 2 ? current->height : current->width) / scale;
}

double WlrHead::logicalHeight() const {
    if (!current || scale <= 0) return 0;
    return (transform % 2 ? current->width : current->height) / scale;
}

uint32_t displayIdOf(const std::string& outputName) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : outputName) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash ? hash : 1;
}

std::unique_ptr<WaylandConnection> WaylandConnection::open(const std::string& name, std::string& error) {
    std::unique_ptr<WaylandConnection> c(new WaylandConnection());
    c->display_ = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (!c->display_) {
        error = "cannot reach the Wayland compositor" + (name.empty() ? std::string() : " \"" + name + "\"");
        return nullptr;
    }
    c->registry_ = wl_display_get_registry(c->display_);
    static const wl_registry_listener listener = {&WaylandConnection::global, &WaylandConnection::globalRemove};
    wl_registry_add_listener(c->registry_, &listener, c.get());
    // Globals, then the objects they announce (outputs' names, heads and modes).
    if (!c->roundtrip() || !c->roundtrip()) {
        error = "the Wayland compositor broke the connection";
        return nullptr;
    }
    for (auto [global, version] : c->pendingOutputs_) c->addOutput(global, version);
    c->pendingOutputs_.clear();
    c->roundtrip();
    return c;
}

WaylandConnection::~WaylandConnection() {
    if (wake_ >= 0) {
        uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
        {
            std::lock_guard lock(mutex_);
            posted_ = false;
        }
        dispatched_.notify_all();
        if (watcher_.joinable()) watcher_.join();
        close(wake_);
    }
    alive_.reset();
    if (display_) wl_display_disconnect(display_);
}

void WaylandConnection::global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                               uint32_t version) {
    auto* c = static_cast<WaylandConnection*>(data);
    std::string i = interface;
    if (i == wl_seat_interface.name && !c->seat_) {
        c->seat_ = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    } else if (i == wl_compositor_interface.name) {
        c->compositor_ = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (i == zwlr_layer_shell_v1_interface.name) {
        c->layerShell_ = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 2);
    } else if (i == wl_shm_interface.name) {
        c->shm_ = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (i == wl_output_interface.name) {
        if (c->xdgOutputs_) c->addOutput(name, version);
        else c->pendingOutputs_.push_back({name, version});
    } else if (i == zxdg_output_manager_v1_interface.name) {
        c->xdgOutputs_ = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    } else if (i == zwlr_screencopy_manager_v1_interface.name) {
        c->screencopy_ =
            bind<zwlr_screencopy_manager_v1>(registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
    } else if (i == zwlr_virtual_pointer_manager_v1_interface.name) {
        c->virtualPointer_ = bind<zwlr_virtual_pointer_manager_v1>(registry, name,
                                                                   &zwlr_virtual_pointer_manager_v1_interface, version, 2);
    } else if (i == zwp_virtual_keyboard_manager_v1_interface.name) {
        c->virtualKeyboard_ = bind<zwp_virtual_keyboard_manager_v1>(registry, name,
                                                                    &zwp_virtual_keyboard_manager_v1_interface, version, 1);
    } else if (i == zwlr_data_control_manager_v1_interface.name) {
        c->dataControl_ =
            bind<zwlr_data_control_manager_v1>(registry, name, &zwlr_data_control_manager_v1_interface, version, 2);
    } else if (i == zwlr_gamma_control_manager_v1_interface.name) {
        c->gammaControl_ =
            bind<zwlr_gamma_control_manager_v1>(registry, name, &zwlr_gamma_control_manager_v1_interface, version, 1);
    } else if (i == zwlr_foreign_toplevel_manager_v1_interface.name) {
        c->toplevelsGlobal_ = name;
        c->toplevelsVersion_ = version;
    } else if (i == zwlr_output_manager_v1_interface.name) {
        c->outputManager_ =
            bind<zwlr_output_manager_v1>(registry, name, &zwlr_output_manager_v1_interface, version, 2);
        static const zwlr_output_manager_v1_listener managerListener = {
            [](void* data, zwlr_output_manager_v1*, zwlr_output_head_v1* object) {
                auto* self = static_cast<WaylandConnection*>(data);
                auto head = std::make_unique<WlrHead>();
                head->object = object;
                zwlr_output_head_v1_add_listener(object, &headListener, head.get());
                self->heads_.push_back(std::move(head));
            },
            [](void* data, zwlr_output_manager_v1*, uint32_t serial) {
                auto* self = static_cast<WaylandConnection*>(data);
                self->serial_ = serial;
                std::erase_if(self->heads_, [](const auto& h) { return h->object == nullptr; });
                for (auto& h : self->heads_) {
                    std::erase_if(h->modes, [&](const auto& m) {
                        if (m->object) return false;
                        if (h->current == m.get()) h->current = nullptr;
                        return true;
                    });
                }
                self->fillCustomModes();
                if (self->outputsDone_) self->outputsDone_();
            },
            [](void*, zwlr_output_manager_v1*) {},
        };
        zwlr_output_manager_v1_add_listener(c->outputManager_, &managerListener, c);
    }
}

void WaylandConnection::globalRemove(void* data, wl_registry*, uint32_t name) {
    auto* c = static_cast<WaylandConnection*>(data);
    std::erase_if(c->outputs_, [name](const auto& o) {
        if (o->global != name) return false;
        if (o->xdg) zxdg_output_v1_destroy(o->xdg);
        wl_output_destroy(o->object);
        return true;
    });
}

void WaylandConnection::addOutput(uint32_t global, uint32_t version) {
    auto out = std::make_unique<WlOutput>();
    out->global = global;
    out->object = bind<wl_output>(registry_, global, &wl_output_interface, version, 3);
    out->connection = this;
    wl_output_add_listener(out->object, &outputListener, out.get());
    if (xdgOutputs_) {
        out->xdg = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, out->object);
        zxdg_output_v1_add_listener(out->xdg, &xdgOutputListener, out.get());
    }
    outputs_.push_back(std::move(out));
}

void WaylandConnection::fillCustomModes() {
    for (auto& head : heads_) {
        const WlOutput* output = nullptr;
        for (auto& o : outputs_)
            if (o->name == head->name && o->width > 0) output = o.get();
        if (!output) continue;
        // sway 1.7 reports its headless outputs as disabled, without mode or place: an
        // output announced with a mode is in the layout, where xdg-output places it.
        head->enabled = true;
        head->x = output->x, head->y = output->y;
        bool listed = false;
        for (auto& m : head->modes) listed = listed || head->current == m.get();
        if (listed) continue;
        head->custom.width = output->width, head->custom.height = output->height;
        head->custom.refresh = output->refresh;
        head->current = &head->custom;
        // Nor its scale: the layout size against the pixels gives it, fractions too
        // (wl_output's own scale is a whole number).
        int turned = head->transform % 2 ? output->height : output->width;
        if (output->logicalWidth > 0) head->scale = double(turned) / output->logicalWidth;
    }
}

std::string WaylandConnection::missingProtocols() const {
    std::vector<std::string> missing;
    if (!seat_) missing.push_back("wl_seat");
    if (!shm_) missing.push_back("wl_shm");
    if (!xdgOutputs_) missing.push_back("xdg-output");
    if (!screencopy_) missing.push_back("wlr-screencopy");
    if (!virtualPointer_) missing.push_back("wlr-virtual-pointer");
    if (!virtualKeyboard_) missing.push_back("virtual-keyboard");
    if (!outputManager_) missing.push_back("wlr-output-management");
    std::string text;
    for (auto& m : missing) text += (text.empty() ? "" : ", ") + m;
    return text;
}

zwlr_foreign_toplevel_manager_v1* WaylandConnection::toplevels() {
    if (!toplevels_ && toplevelsGlobal_)
        toplevels_ = bind<zwlr_foreign_toplevel_manager_v1>(registry_, toplevelsGlobal_,
                                                            &zwlr_foreign_toplevel_manager_v1_interface,
                                                            toplevelsVersion_, 3);
    return toplevels_;
}

wl_output* WaylandConnection::output(const std::string& name) const {
    for (auto& o : outputs_)
        if (o->name == name) return o->object;
    return nullptr;
}

bool WaylandConnection::roundtrip() { return wl_display_roundtrip(display_) >= 0; }

void WaylandConnection::flush() { wl_display_flush(display_); }

void WaylandConnection::dispatchPending() {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    pollfd p{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) wl_display_read_events(display_);
    else wl_display_cancel_read(display_);
    wl_display_dispatch_pending(display_);
}

bool WaylandConnection::dispatchFor(double seconds) {
    double deadline = nowSeconds() + seconds;
    for (;;) {
        while (wl_display_prepare_read(display_) != 0)
            if (wl_display_dispatch_pending(display_) < 0) return false;
        wl_display_flush(display_);
        double left = deadline - nowSeconds();
        pollfd p{wl_display_get_fd(display_), POLLIN, 0};
        int ready = left > 0 ? poll(&p, 1, int(left * 1000) + 1) : 0;
        if (ready > 0 && (p.revents & POLLIN)) {
            if (wl_display_read_events(display_) < 0) return false;
            if (wl_display_dispatch_pending(display_) < 0) return false;
            return true;
        }
        wl_display_cancel_read(display_);
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP))) return false;
        if (left <= 0) return wl_display_get_error(display_) == 0;
    }
}

void WaylandConnection::watch(Queue& main) {
    if (watcher_.joinable()) return;
    wake_ = eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) return;
    watcher_ = std::thread([this, &main] { watchLoop(main); });
}

void WaylandConnection::watchLoop(Queue& main) {
    std::weak_ptr<int> alive = alive_;
    int fd = wl_display_get_fd(display_);
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            // The session is over: nothing this process does can reach the desktop any more.
            // Ended from here, not from the main thread: a request already queued there
            // would be answered from what the compositor said last.
            leaveForLostDesktop("hostbridge: the Wayland compositor went away\n");
        }
        std::unique_lock lock(mutex_);
        posted_ = true;
        main.async([this, alive] {
            if (alive.expired()) return;
            dispatchPending();
            {
                std::lock_guard lock(mutex_);
                posted_ = false;
            }
            dispatched_.notify_all();
        });
        // The main thread reads the events; until then the socket stays readable.
        dispatched_.wait(lock, [this] { return !posted_; });
        pollfd stop{wake_, POLLIN, 0};
        if (poll(&stop, 1, 0) > 0) return;
    }
}

} // namespace hb
