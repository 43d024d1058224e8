// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/queue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_seat;
struct zwlr_layer_shell_v1;
struct wl_shm;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_screencopy_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_gamma_control_manager_v1;
struct zwlr_output_manager_v1;
struct zwlr_output_head_v1;
struct zwlr_output_mode_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace hb {

// One mode an output head offers, as output management reports it.
struct WlrMode {
    zwlr_output_mode_v1* object = nullptr;
    int width = 0;
    int height = 0;
    int refresh = 0; // mHz, 0 when unknown
    bool preferred = false;
};

// One output as output management reports it: also the disabled ones.
struct WlrHead {
    zwlr_output_head_v1* object = nullptr;
    std::string name;
    std::string description;
    bool enabled = false;
    WlrMode* current = nullptr;
    int x = 0;
    int y = 0;
    int transform = 0;
    double scale = 1;
    std::vector<std::unique_ptr<WlrMode>> modes;
    // A size that no listed mode has (sway's headless and created outputs): the
    // current mode of the matching wl_output; `current` points here then.
    WlrMode custom;

    // Size in layout coordinates: the mode turned by the transform, divided by the scale.
    double logicalWidth() const;
    double logicalHeight() const;
};

// A wl_output with the name xdg-output gives it.
class WaylandConnection;

struct WlOutput {
    wl_output* object = nullptr;
    zxdg_output_v1* xdg = nullptr;
    uint32_t global = 0;
    std::string name;
    int x = 0; // layout position (xdg-output)
    int y = 0;
    int width = 0; // current mode, pixels
    int height = 0;
    int refresh = 0; // mHz
    int logicalWidth = 0; // layout size (xdg-output), 0 until told
    int logicalHeight = 0;
    WaylandConnection* connection = nullptr;
};

// One connection to a wlroots compositor with the globals hostbridge uses, bound once.
// Wayland objects are not thread-safe here: a connection is used from one thread. The
// main connection is dispatched on the main thread whenever the compositor writes (a
// watcher thread only polls the socket and posts); a capture thread opens its own.
class WaylandConnection {
public:
    // Nothing, with `error` set, when the compositor cannot be reached. `name` as in
    // WAYLAND_DISPLAY (a socket name or an absolute path); empty for the default.
    static std::unique_ptr<WaylandConnection> open(const std::string& name, std::string& error);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    wl_compositor* compositor() const { return compositor_; }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    wl_shm* shm() const { return shm_; }
    zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }
    zwlr_virtual_pointer_manager_v1* virtualPointer() const { return virtualPointer_; }
    zwp_virtual_keyboard_manager_v1* virtualKeyboard() const { return virtualKeyboard_; }
    zwlr_data_control_manager_v1* dataControl() const { return dataControl_; }
    zwlr_gamma_control_manager_v1* gammaControl() const { return gammaControl_; }
    zwlr_output_manager_v1* outputManager() const { return outputManager_; }
    // Bound on first use: it announces every window as soon as it is bound, and those
    // announcements need their listener in place.
    zwlr_foreign_toplevel_manager_v1* toplevels();

    // The protocols hostbridge needs that the compositor lacks, comma-separated; empty
    // when everything is there.
    std::string missingProtocols() const;

    const std::vector<std::unique_ptr<WlOutput>>& outputs() const { return outputs_; }
    wl_output* output(const std::string& name) const;
    const std::vector<std::unique_ptr<WlrHead>>& heads() const { return heads_; }
    // The serial of the last complete output-management state (for configurations).
    uint32_t outputSerial() const { return serial_; }
    // Runs after each complete output-management state, on the dispatching thread.
    void onOutputsDone(std::function<void()> handler) { outputsDone_ = std::move(handler); }

    // Sends what is queued and waits until the compositor has answered all of it.
    bool roundtrip();
    // Sends what is queued.
    void flush();
    // Handles every event that has arrived, without waiting.
    void dispatchPending();
    // Reads and handles events for up to `seconds`; false when the connection broke.
    bool dispatchFor(double seconds);

    // Dispatches on `main` whenever the compositor writes; until destruction. A
    // compositor that goes away ends the process with status 69 (no desktop).
    void watch(Queue& main);

private:
    WaylandConnection() = default;
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, uint32_t name);
    void addOutput(uint32_t global, uint32_t version);

public:
    // Heads take their place from xdg-output, and without a listed current mode the
    // wl_output's mode; after either side changed.
    void fillCustomModes();

private:
    void watchLoop(Queue& main);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    wl_shm* shm_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    zwlr_virtual_pointer_manager_v1* virtualPointer_ = nullptr;
    zwp_virtual_keyboard_manager_v1* virtualKeyboard_ = nullptr;
    zwlr_data_control_manager_v1* dataControl_ = nullptr;
    zwlr_gamma_control_manager_v1* gammaControl_ = nullptr;
    zwlr_output_manager_v1* outputManager_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevels_ = nullptr;
    uint32_t toplevelsGlobal_ = 0, toplevelsVersion_ = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pendingOutputs_; // before xdg-output is bound
    std::vector<std::unique_ptr<WlOutput>> outputs_;
    std::vector<std::unique_ptr<WlrHead>> heads_;
    uint32_t serial_ = 0;
    std::function<void()> outputsDone_;

    std::thread watcher_;
    int wake_ = -1; // eventfd that ends the watcher
    std::mutex mutex_;
    std::condition_variable dispatched_;
    bool posted_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A stable display number for an output name (FNV-1a, never 0), so devices keep
// their choice of display across restarts.
uint32_t displayIdOf(const std::string& outputName);

} // namespace hb
