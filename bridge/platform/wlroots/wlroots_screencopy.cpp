// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_screencopy.h"

#include "platform/linux/screen_image.h"
#include "wlr-screencopy-unstable-v1-client.h"

#include <libyuv/convert_argb.h>
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

namespace hb {

namespace {

WlrootsScreencopy* self(void* data) { return static_cast<WlrootsScreencopy*>(data); }

} // namespace


std::unique_ptr<WlrootsScreencopy> WlrootsScreencopy::open(const std::string& socket, const std::string& output,
                                                           const CaptureConfig& config, std::string& error) {
    std::unique_ptr<WlrootsScreencopy> c(new WlrootsScreencopy());
    c->connection_ = WaylandConnection::open(socket, error);
    if (!c->connection_) return nullptr;
    if (!c->connection_->screencopy() || !c->connection_->shm()) {
        error = "the compositor offers no screencopy";
        return nullptr;
    }
    c->outputName_ = output;
    if (!c->connection_->output(output)) {
        error = "the output " + output + " is gone";
        return nullptr;
    }
    if (config.width < 2 || config.height < 2) {
        error = "the capture size is too small";
        return nullptr;
    }
    c->config_ = config;
    return c;
}

WlrootsScreencopy::~WlrootsScreencopy() {
    dropFrame();
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, size_);
}

void WlrootsScreencopy::dropFrame() {
    if (frame_) zwlr_screencopy_frame_v1_destroy(frame_);
    frame_ = nullptr;
}

bool WlrootsScreencopy::makeBuffer(std::string& error) {
    if (buffer_ && bufferWidth_ == width_ && bufferHeight_ == height_ && bufferStride_ == stride_) return true;
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, size_);
    buffer_ = nullptr;
    pixels_ = nullptr;
    size_ = size_t(stride_) * height_;
    int fd = memfd_create("hostbridge-screencopy", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(size_)) != 0) {
        if (fd >= 0) close(fd);
        error = "no shared memory for the screen image";
        return false;
    }
    void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        error = "no shared memory for the screen image";
        return false;
    }
    pixels_ = static_cast<uint8_t*>(map);
    wl_shm_pool* pool = wl_shm_create_pool(connection_->shm(), fd, int32_t(size_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride_, format_);
    wl_shm_pool_destroy(pool);
    close(fd);
    bufferWidth_ = width_, bufferHeight_ = height_, bufferStride_ = stride_;
    return true;
}

bool WlrootsScreencopy::request(bool withDamage, std::string& error) {
    static const zwlr_screencopy_frame_v1_listener listener = {
        [](void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t w, uint32_t h, uint32_t stride) {
            // 32 bits a pixel, in either byte order (GL renderers read red first).
            if (format != WL_SHM_FORMAT_XRGB8888 && format != WL_SHM_FORMAT_ARGB8888 &&
                format != WL_SHM_FORMAT_XBGR8888 && format != WL_SHM_FORMAT_ABGR8888)
                return;
            auto* s = self(data);
            s->format_ = format, s->width_ = int(w), s->height_ = int(h), s->stride_ = int(stride);
            s->formatOffered_ = true;
        },
        [](void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
            self(data)->yInvert_ = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
        },
        [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
            self(data)->state_ = State::ready;
        },
        [](void* data, zwlr_screencopy_frame_v1*) {
            self(data)->state_ = State::failed;
            self(data)->error_ = "the compositor could not copy the output";
        },
        [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
        [](void*, zwlr_screencopy_frame_v1*) {},
    };
    dropFrame();
    state_ = State::waiting;
    formatOffered_ = false;
    // Looked up each time: an output that goes away takes its object with it.
    connection_->dispatchPending();
    wl_output* output = connection_->output(outputName_);
    if (!output) {
        error = "the output " + outputName_ + " is gone";
        return false;
    }
    frame_ = zwlr_screencopy_manager_v1_capture_output(connection_->screencopy(), config_.showsCursor, output);
    zwlr_screencopy_frame_v1_add_listener(frame_, &listener, this);
    // Every buffer description comes before the round trip ends, whatever the version.
    if (!connection_->roundtrip()) {
        error = "the compositor broke the connection";
        return false;
    }
    if (state_ == State::failed) {
        error = error_;
        return false;
    }
    if (!formatOffered_) {
        error = "the compositor offers no 32-bit shared-memory picture";
        return false;
    }
    if (!makeBuffer(error)) return false;
    if (withDamage) zwlr_screencopy_frame_v1_copy_with_damage(frame_, buffer_);
    else zwlr_screencopy_frame_v1_copy(frame_, buffer_);
    connection_->flush();
    return true;
}

WlrootsScreencopy::State WlrootsScreencopy::wait(double seconds) {
    if (state_ != State::waiting) return state_;
    if (!connection_->dispatchFor(seconds)) {
        state_ = State::failed;
        error_ = "the compositor broke the connection";
    }
    return state_;
}

PicturePtr WlrootsScreencopy::picture() {
    if (state_ != State::ready || !pixels_) return nullptr;
    const uint8_t* src = pixels_;
    int stride = bufferStride_;
    if (format_ == WL_SHM_FORMAT_XBGR8888 || format_ == WL_SHM_FORMAT_ABGR8888) {
        // Red first: turned into the blue-first order the picture path reads.
        swapped_.resize(size_t(bufferWidth_) * 4 * bufferHeight_);
        libyuv::ABGRToARGB(src, stride, swapped_.data(), bufferWidth_ * 4, bufferWidth_, bufferHeight_);
        src = swapped_.data();
        stride = bufferWidth_ * 4;
    }
    if (yInvert_) {
        src += size_t(stride) * (bufferHeight_ - 1);
        stride = -stride;
    }
    return pictureFromScreenImage(src, stride, bufferWidth_, bufferHeight_, config_, scaled_);
}

} // namespace hb
