// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_capture.h"
#include "platform/wlroots/wayland_connection.h"

#include <memory>
#include <string>
#include <vector>

struct wl_buffer;
struct zwlr_screencopy_frame_v1;

namespace hb {

// Copies one output's pictures through screencopy into shared memory, on a connection
// of its own; used from one thread. A copy with damage is answered only once something
// on the output changed, so a still screen costs nothing.
class WlrootsScreencopy {
public:
    // Nothing, with `error` set, when the compositor or the output cannot be reached.
    static std::unique_ptr<WlrootsScreencopy> open(const std::string& socket, const std::string& output,
                                                   const CaptureConfig& config, std::string& error);
    ~WlrootsScreencopy();

    // Asks for the next picture; with damage, it comes once the output changed.
    bool request(bool withDamage, std::string& error);
    enum class State { waiting, ready, failed };
    // Waits up to `seconds` for the answer to the last request.
    State wait(double seconds);
    // The picture of the last ready answer, converted to the configuration.
    PicturePtr picture();
    const std::string& error() const { return error_; }

private:
    WlrootsScreencopy() = default;
    bool makeBuffer(std::string& error);
    void dropFrame();

    std::unique_ptr<WaylandConnection> connection_;
    std::string outputName_;
    CaptureConfig config_;
    zwlr_screencopy_frame_v1* frame_ = nullptr;
    State state_ = State::waiting;
    std::string error_;
    // What the compositor asks the buffer to be.
    uint32_t format_ = 0;
    int width_ = 0, height_ = 0, stride_ = 0;
    bool formatOffered_ = false;
    bool yInvert_ = false;
    wl_buffer* buffer_ = nullptr;
    uint8_t* pixels_ = nullptr;
    size_t size_ = 0;
    int bufferWidth_ = 0, bufferHeight_ = 0, bufferStride_ = 0;
    std::vector<uint8_t> scaled_;
    std::vector<uint8_t> swapped_;
};

} // namespace hb
