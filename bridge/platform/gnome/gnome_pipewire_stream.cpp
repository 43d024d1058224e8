// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/gnome_pipewire_stream.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/debug/types.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/type-info.h>
#include <spa/pod/builder.h>

#include <chrono>
#include <fcntl.h>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace hb {

namespace {
// Room for the largest pointer bitmap the compositor sends: with less it sends none.
constexpr int largestCursor = 384;

size_t cursorMetaSize(int w, int h) {
    return sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + size_t(w) * h * 4;
}
} // namespace

struct GnomePipeWireStream::Private {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    spa_hook listener{};
    Handlers handlers;
    std::mutex mutex;
    std::condition_variable agreed;
    std::optional<Size> size;
    std::string error;
    spa_video_format format = SPA_VIDEO_FORMAT_UNKNOWN;
    uint32_t cursorId = 0;

    void onParamChanged(uint32_t id, const spa_pod* param) {
        if (!param || id != SPA_PARAM_Format) return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0) return;
        format = info.format;
        uint8_t buffer[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        const spa_pod* params[4];
        int n = 0;
        params[n++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd))));
        params[n++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        params[n++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_VideoDamage),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(sizeof(spa_meta_region) * 16, sizeof(spa_meta_region) * 1,
                                     sizeof(spa_meta_region) * 16)));
        params[n++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(int(cursorMetaSize(largestCursor, largestCursor)), int(cursorMetaSize(1, 1)),
                                     int(cursorMetaSize(largestCursor, largestCursor)))));
        pw_stream_update_params(stream, params, uint32_t(n));
        std::lock_guard lock(mutex);
        size = Size{double(info.size.width), double(info.size.height)};
        agreed.notify_all();
    }

    void onStateChanged(pw_stream_state state, const char* message) {
        if (state != PW_STREAM_STATE_ERROR && state != PW_STREAM_STATE_UNCONNECTED) return;
        std::string why = message ? message : "the screen-cast stream ended";
        {
            std::lock_guard lock(mutex);
            error = why;
            agreed.notify_all();
        }
        if (handlers.failed) handlers.failed(why);
    }

    void readCursor(spa_buffer* buffer) {
        auto* meta = static_cast<spa_meta_cursor*>(spa_buffer_find_meta_data(buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
        if (!meta || !handlers.cursor) return;
        StreamCursor c;
        c.visible = meta->id != 0;
        c.position = Point{double(meta->position.x), double(meta->position.y)};
        c.hotSpot = Point{double(meta->hotspot.x), double(meta->hotspot.y)};
        if (meta->id != 0 && meta->bitmap_offset >= sizeof(spa_meta_cursor)) {
            auto* bitmap = SPA_PTROFF(meta, meta->bitmap_offset, spa_meta_bitmap);
            if (bitmap->size.width > 0 && bitmap->size.height > 0 && bitmap->offset >= sizeof(spa_meta_bitmap)) {
                const auto* src = SPA_PTROFF(bitmap, bitmap->offset, const uint8_t);
                c.width = int(bitmap->size.width);
                c.height = int(bitmap->size.height);
                std::vector<uint8_t> rgba(size_t(c.width) * c.height * 4);
                for (int y = 0; y < c.height; ++y) {
                    const uint8_t* row = src + size_t(y) * bitmap->stride;
                    for (int x = 0; x < c.width; ++x) {
                        const uint8_t* px = row + x * 4;
                        uint8_t* out = &rgba[(size_t(y) * c.width + x) * 4];
                        switch (bitmap->format) {
                        case SPA_VIDEO_FORMAT_BGRA: out[0] = px[2], out[1] = px[1], out[2] = px[0], out[3] = px[3]; break;
                        case SPA_VIDEO_FORMAT_ARGB: out[0] = px[1], out[1] = px[2], out[2] = px[3], out[3] = px[0]; break;
                        case SPA_VIDEO_FORMAT_ABGR: out[0] = px[3], out[1] = px[2], out[2] = px[1], out[3] = px[0]; break;
                        default: std::memcpy(out, px, 4); break; // RGBA
                        }
                    }
                }
                // The compositor's bitmaps are premultiplied; the image is straight.
                for (size_t i = 0; i < rgba.size(); i += 4) {
                    uint8_t a = rgba[i + 3];
                    if (a == 0 || a == 255) continue;
                    for (int k = 0; k < 3; ++k) rgba[i + k] = uint8_t(std::min(255, rgba[i + k] * 255 / a));
                }
                c.rgba = std::move(rgba);
            }
        }
        handlers.cursor(c);
    }

    void onProcess() {
        pw_buffer* newest = nullptr;
        // Only the newest picture matters: older ones go back at once.
        while (pw_buffer* b = pw_stream_dequeue_buffer(stream)) {
            if (newest) {
                readCursor(newest->buffer);
                pw_stream_queue_buffer(stream, newest);
            }
            newest = b;
        }
        if (!newest) return;
        spa_buffer* buffer = newest->buffer;
        readCursor(buffer);
        auto* header = static_cast<spa_meta_header*>(spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
        bool corrupted = header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED);
        spa_data& d = buffer->datas[0];
        std::optional<Size> agreedSize;
        {
            std::lock_guard lock(mutex);
            agreedSize = size;
        }
        if (!corrupted && d.data && d.chunk && d.chunk->size > 0 && agreedSize && handlers.frame) {
            bool changed = true;
            if (auto* damage = static_cast<spa_meta*>(spa_buffer_find_meta(buffer, SPA_META_VideoDamage))) {
                changed = false;
                spa_meta_region* region;
                spa_meta_for_each(region, damage) {
                    if (!spa_meta_region_is_valid(region)) break;
                    changed = true;
                }
            }
            StreamFrame frame;
            frame.pixels = static_cast<const uint8_t*>(d.data) + d.chunk->offset;
            frame.width = int(agreedSize->width);
            frame.height = int(agreedSize->height);
            frame.stride = d.chunk->stride > 0 ? d.chunk->stride : frame.width * 4;
            frame.opaque = format != SPA_VIDEO_FORMAT_BGRA;
            handlers.frame(frame, changed);
        }
        pw_stream_queue_buffer(stream, newest);
    }
};

namespace {
const pw_stream_events streamEvents = [] {
    pw_stream_events e{};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = [](void* data, pw_stream_state, pw_stream_state state, const char* error) {
        static_cast<GnomePipeWireStream::Private*>(data)->onStateChanged(state, error);
    };
    e.param_changed = [](void* data, uint32_t id, const spa_pod* param) {
        static_cast<GnomePipeWireStream::Private*>(data)->onParamChanged(id, param);
    };
    e.process = [](void* data) { static_cast<GnomePipeWireStream::Private*>(data)->onProcess(); };
    return e;
}();
} // namespace

std::unique_ptr<GnomePipeWireStream> GnomePipeWireStream::connect(uint32_t node, Size preferred, Handlers handlers,
                                                                  std::string& error, int remoteFd) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
    std::unique_ptr<GnomePipeWireStream> s(new GnomePipeWireStream());
    s->p_ = std::make_unique<Private>();
    Private& p = *s->p_;
    p.handlers = std::move(handlers);
    p.loop = pw_thread_loop_new("hostbridge-pw", nullptr);
    if (!p.loop) {
        error = "PipeWire cannot start a loop";
        return nullptr;
    }
    p.context = pw_context_new(pw_thread_loop_get_loop(p.loop), nullptr, 0);
    if (!p.context || pw_thread_loop_start(p.loop) < 0) {
        error = "PipeWire cannot start";
        return nullptr;
    }
    pw_thread_loop_lock(p.loop);
    int fd = remoteFd >= 0 ? fcntl(remoteFd, F_DUPFD_CLOEXEC, 3) : -1;
    p.core = fd >= 0 ? pw_context_connect_fd(p.context, fd, nullptr, 0) : pw_context_connect(p.context, nullptr, 0);
    if (!p.core) {
        pw_thread_loop_unlock(p.loop);
        error = "the PipeWire daemon cannot be reached";
        return nullptr;
    }
    p.stream = pw_stream_new(p.core, "hostbridge",
                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                               PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    pw_stream_add_listener(p.stream, &p.listener, &streamEvents, &p);
    uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    spa_rectangle want = SPA_RECTANGLE(uint32_t(preferred.width > 0 ? preferred.width : 1920),
                                       uint32_t(preferred.height > 0 ? preferred.height : 1080));
    spa_rectangle least = SPA_RECTANGLE(1, 1), most = SPA_RECTANGLE(16384, 16384);
    spa_fraction rate = SPA_FRACTION(60, 1), slowest = SPA_FRACTION(0, 1), fastest = SPA_FRACTION(360, 1);
    const spa_pod* params[1];
    // A fixed size where one is wanted (a virtual monitor takes the consumer's size).
    if (preferred.width > 0) least = most = want;
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(3, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&want, &least, &most), SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
    int status = pw_stream_connect(p.stream, PW_DIRECTION_INPUT, node,
                                   pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    pw_thread_loop_unlock(p.loop);
    if (status < 0) {
        error = "the screen-cast stream cannot be connected";
        return nullptr;
    }
    return s;
}

std::optional<Size> GnomePipeWireStream::negotiated(double seconds) {
    std::unique_lock lock(p_->mutex);
    p_->agreed.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return p_->size.has_value() || !p_->error.empty(); });
    return p_->size;
}

GnomePipeWireStream::~GnomePipeWireStream() {
    if (!p_ || !p_->loop) return;
    pw_thread_loop_lock(p_->loop);
    if (p_->stream) {
        spa_hook_remove(&p_->listener);
        pw_stream_disconnect(p_->stream);
        pw_stream_destroy(p_->stream);
    }
    if (p_->core) pw_core_disconnect(p_->core);
    pw_thread_loop_unlock(p_->loop);
    pw_thread_loop_stop(p_->loop);
    if (p_->context) pw_context_destroy(p_->context);
    pw_thread_loop_destroy(p_->loop);
}

} // namespace hb
