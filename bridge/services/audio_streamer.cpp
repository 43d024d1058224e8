// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/audio_streamer.h"

#include "runtime/host_words.h"
#include "services/sound_conversion.h"

#include <algorithm>

namespace hb {

AudioStreamer::AudioStreamer(Runtime& runtime, SoundCapture& capture, DisplayServices& displays,
                             Permissions& permissions, SharedState& state, Emitter& out)
    : runtime_(runtime),
      capture_(capture),
      displays_(displays),
      permissions_(permissions),
      state_(state),
      out_(out),
      queue_(runtime.makeQueue("audio")) {}

AudioStreamer::~AudioStreamer() {
    restart_.cancel();
    // The stream goes before the queue it delivers to.
    if (stream_) stream_->stopCapture();
    stream_.reset();
}

void AudioStreamer::set(bool on) {
    wanted_ = on;
    if (on) {
        start();
        return;
    }
    if (stream_) stream_->stopCapture();
    stream_.reset();
    starting_ = false;
}

void AudioStreamer::start() {
    if (stream_ || starting_) return;
    if (!state_.screenAllowed) {
        permissions_.requestScreenRecording();
        out_.emitJSON({{"t", "error"},
                       {"code", "audio"},
                       {"msg", hostText(HostWord::soundPermission)}});
        return;
    }
    starting_ = true;
    Queue& main = runtime_.main;
    capture_.shareableContent([this, &main](std::optional<SoundContent> content, std::string error) {
        main.async([this, content = std::move(content), error = std::move(error)] { contentArrived(content, error); });
    });
}

void AudioStreamer::contentArrived(std::optional<SoundContent> content, const std::string& error) {
    starting_ = false;
    if (!wanted_ || stream_) return;
    if (!content) {
        fail(error.empty() ? "no display" : error);
        return;
    }
    if (content->displays.empty()) {
        fail("no display");
        return;
    }
    DisplayID main = displays_.mainDisplay();
    auto& list = content->displays;
    DisplayID display = std::find(list.begin(), list.end(), main) != list.end() ? main : list.front();

    uint64_t id = ++streamId_;
    Queue& mainQueue = runtime_.main;
    auto stream = capture_.makeStream(display, [this, id, &mainQueue](const std::string&) {
        mainQueue.async([this, id] { stoppedBySystem(id); });
    });
    if (!stream) {
        fail("no capture stream");
        return;
    }
    if (auto refused = stream->addOutputs(*queue_, [this](const SoundBuffer& b) { handleBuffer(b); })) {
        fail(*refused);
        return;
    }
    stream_ = std::move(stream);
    stream_->startCapture([this, id, &mainQueue](std::optional<std::string> failure) {
        if (!failure) {
            out_.emitJSON({{"t", "audio"}, {"on", true}, {"rate", soundRate}, {"channels", soundChannels}});
            return;
        }
        mainQueue.async([this, id, reason = *failure] { startFailed(id, reason); });
    });
}

void AudioStreamer::startFailed(uint64_t id, const std::string& error) {
    if (stream_ && streamId_ == id) stream_.reset();
    fail(error);
}

void AudioStreamer::stoppedBySystem(uint64_t id) {
    if (!stream_ || streamId_ != id) return;
    stream_.reset();
    restart_.cancel();
    restart_ = runtime_.main.after(1.0, [this] {
        if (wanted_) start();
    });
}

void AudioStreamer::fail(const std::string& reason) {
    out_.emitJSON({{"t", "error"}, {"code", "audio"}, {"msg", "Sound capture failed: " + reason}});
}

void AudioStreamer::handleBuffer(const SoundBuffer& buffer) {
    Bytes payload;
    auto peak = convertSound(buffer, payload);
    if (!peak) return;
    if (*peak < silenceLevel) {
        silentFrames_ += int64_t(buffer.frames);
        if (silentFrames_ > silenceLimit) {
            if (packets_) packets_->reset();
            return;
        }
    } else {
        silentFrames_ = 0;
    }
    if (opus_) {
        if (!packets_) packets_ = std::make_unique<OpusPackets>(10);
        for (auto& packet : packets_->push(payload)) out_.emit(frame::opus, std::move(packet));
    }
    out_.emit(frame::sound, std::move(payload));
}

} // namespace hb
