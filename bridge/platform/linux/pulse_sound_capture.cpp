// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/pulse_sound_capture.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstring>

namespace hb {

namespace {

constexpr const char* clientName = "Halvek";
// The default sink's monitor, resolved by the server when the stream connects.
constexpr const char* monitorSource = "@DEFAULT_MONITOR@";
constexpr double connectTimeout = 3.0;

std::string describe(pa_context* context) {
    return pa_strerror(context ? pa_context_errno(context) : PA_ERR_UNKNOWN);
}

// A threaded main loop with one context; all pulse calls happen under its lock.
class PulseSession {
public:
    PulseSession() {
        loop_ = pa_threaded_mainloop_new();
        if (loop_) context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), clientName);
    }
    ~PulseSession() { close(); }

    bool valid() const { return loop_ && context_; }
    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

    // Connects and starts the loop thread; `onState` runs on that thread, locked.
    bool connect(pa_context_notify_cb_t onState, void* user) {
        pa_context_set_state_callback(context_, onState, user);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        started_ = pa_threaded_mainloop_start(loop_) == 0;
        return started_;
    }

    // Must not be called on the loop thread.
    void close() {
        if (loop_ && started_) {
            pa_threaded_mainloop_lock(loop_);
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
            }
            pa_threaded_mainloop_unlock(loop_);
            pa_threaded_mainloop_stop(loop_);
            started_ = false;
        }
        if (context_) pa_context_unref(context_);
        context_ = nullptr;
        if (loop_) pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }

private:
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool started_ = false;
};

// Connects, asks for the server's default sink, and answers with it or the failure.
struct Lookup {
    PulseSession session;
    bool finished = false;
    std::string sink;
    std::string error;

    static void onState(pa_context* c, void* user) {
        auto* self = static_cast<Lookup*>(user);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            if (pa_operation* op = pa_context_get_server_info(c, &Lookup::onInfo, self)) pa_operation_unref(op);
            else self->finish(describe(c));
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->finish(describe(c));
            break;
        default:
            break;
        }
    }
    static void onInfo(pa_context*, const pa_server_info* info, void* user) {
        auto* self = static_cast<Lookup*>(user);
        if (info && info->default_sink_name && *info->default_sink_name) self->sink = info->default_sink_name;
        self->finish(self->sink.empty() ? "no sound output" : "");
    }
    static void onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* user) {
        static_cast<Lookup*>(user)->finish("the sound server does not answer");
    }
    void finish(std::string why) {
        if (finished) return;
        finished = true;
        error = std::move(why);
        pa_threaded_mainloop_signal(session.loop(), 0);
    }

    // Blocks the calling thread until an answer or the time-out.
    void run() {
        if (!session.valid()) {
            error = "the sound service is not available";
            return;
        }
        pa_threaded_mainloop_lock(session.loop());
        if (!session.connect(&Lookup::onState, this)) {
            error = describe(session.context());
            pa_threaded_mainloop_unlock(session.loop());
            return;
        }
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(session.loop());
        struct timeval deadline;
        pa_gettimeofday(&deadline);
        pa_timeval_add(&deadline, pa_usec_t(connectTimeout * PA_USEC_PER_SEC));
        pa_time_event* timer = api->time_new(api, &deadline, &Lookup::onTimeout, this);
        while (!finished) pa_threaded_mainloop_wait(session.loop());
        if (timer) api->time_free(timer);
        pa_threaded_mainloop_unlock(session.loop());
        session.close();
    }
};

class PulseSoundStream final : public SoundStream {
public:
    PulseSoundStream(SoundCapture::Stopped stopped) : stopped_(std::move(stopped)) {}
    ~PulseSoundStream() override { halt(); }

    std::optional<std::string> addOutputs(Queue& queue, Receiver receiver) override {
        queue_ = &queue;
        receiver_ = std::move(receiver);
        return std::nullopt;
    }

    void startCapture(Completion done) override {
        done_ = std::move(done);
        if (!session_.valid()) {
            complete("the sound service is not available");
            return;
        }
        live_->store(true);
        pa_threaded_mainloop_lock(session_.loop());
        bool connected = session_.connect(&PulseSoundStream::onContextState, this);
        std::string error = connected ? "" : describe(session_.context());
        pa_threaded_mainloop_unlock(session_.loop());
        if (!connected) complete(error);
    }

    void stopCapture() override { halt(); }

private:
    static void onContextState(pa_context* c, void* user) {
        auto* self = static_cast<PulseSoundStream*>(user);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            self->openRecording();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->ended(describe(c));
            break;
        default:
            break;
        }
    }

    void openRecording() {
        pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(soundRate), uint8_t(soundChannels)};
        pa_channel_map map;
        pa_channel_map_init_stereo(&map);
        stream_ = pa_stream_new(session_.context(), "system sound", &spec, &map);
        if (!stream_) {
            ended(describe(session_.context()));
            return;
        }
        pa_stream_set_state_callback(stream_, &PulseSoundStream::onStreamState, this);
        pa_stream_set_read_callback(stream_, &PulseSoundStream::onRead, this);
        // Small fragments keep the sound close behind the picture.
        pa_buffer_attr attr;
        std::memset(&attr, 0xff, sizeof attr);
        attr.fragsize = uint32_t(soundRate / 100 * soundChannels * sizeof(float));
        if (pa_stream_connect_record(stream_, monitorSource, &attr, PA_STREAM_ADJUST_LATENCY) < 0)
            ended(describe(session_.context()));
    }

    static void onStreamState(pa_stream* s, void* user) {
        auto* self = static_cast<PulseSoundStream*>(user);

        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            self->complete(std::nullopt);
            break;
        case PA_STREAM_FAILED:
            self->ended(describe(pa_stream_get_context(s)));
            break;
        case PA_STREAM_TERMINATED:
            self->ended("the sound output went away");
            break;
        default:
            break;
        }
    }

    static void onRead(pa_stream* s, size_t, void* user) {
        auto* self = static_cast<PulseSoundStream*>(user);
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(s) > 0) {
            if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
            // A hole (no data) is skipped; the silence counter does not need it.
            if (data) self->forward(static_cast<const uint8_t*>(data), bytes);
            pa_stream_drop(s);
        }
    }

    void forward(const uint8_t* data, size_t bytes) {
        if (!queue_ || !receiver_) return;
        SoundBuffer buffer;
        buffer.channels = soundChannels;
        buffer.frames = bytes / (sizeof(float) * soundChannels);
        buffer.planes.emplace_back(data, data + bytes);
        auto live = live_;
        auto receiver = receiver_;
        queue_->async([live, receiver, buffer = std::move(buffer)] {
            if (live->load()) receiver(buffer);
        });
    }

    // The start's answer, once.
    void complete(std::optional<std::string> error) {
        if (answered_) return;
        answered_ = true;
        if (done_) done_(std::move(error));
    }

    // The capture ended without being asked to: a failed start, or a stop by the system.
    void ended(const std::string& error) {
        if (!live_->load()) return;
        live_->store(false);
        if (!answered_) complete(error);
        else if (stopped_) stopped_(error);
    }

    void halt() {
        live_->store(false);
        if (session_.loop()) {
            pa_threaded_mainloop_lock(session_.loop());
            if (stream_) {
                pa_stream_set_state_callback(stream_, nullptr, nullptr);
                pa_stream_set_read_callback(stream_, nullptr, nullptr);
                pa_stream_disconnect(stream_);
            }
            pa_threaded_mainloop_unlock(session_.loop());
        }
        session_.close();
        if (stream_) pa_stream_unref(stream_);
        stream_ = nullptr;
    }

    SoundCapture::Stopped stopped_;
    Completion done_;
    bool answered_ = false;
    Queue* queue_ = nullptr;
    Receiver receiver_;
    std::shared_ptr<std::atomic<bool>> live_ = std::make_shared<std::atomic<bool>>(false);
    PulseSession session_;
    pa_stream* stream_ = nullptr;
};

} // namespace

PulseSoundCapture::PulseSoundCapture(Runtime& runtime, DisplayServices& displays)
    : displays_(displays), lookups_(runtime.makeQueue("sound-server")) {}

PulseSoundCapture::~PulseSoundCapture() = default;

void PulseSoundCapture::shareableContent(ContentAnswer answer) {
    SoundContent content{displays_.activeDisplays()};
    lookups_->async([answer = std::move(answer), content = std::move(content)] {
        Lookup lookup;
        lookup.run();
        if (lookup.error.empty()) answer(content, "");
        else answer(std::nullopt, lookup.error);
    });
}

std::unique_ptr<SoundStream> PulseSoundCapture::makeStream(DisplayID, Stopped stopped) {
    return std::make_unique<PulseSoundStream>(std::move(stopped));
}

} // namespace hb
