// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/permissions.h"
#include "platform/sound_capture.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/runtime.h"
#include "runtime/shared_state.h"
#include "services/opus_packets.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace hb {

// Captures the system's sound output while the device wants it and sends it as
// `A` frames, suppressing silence after half a second. Commands, starting and
// stopping run on the main thread; buffers are converted and sent on "audio".
class AudioStreamer final : public AudioControl {
public:
    AudioStreamer(Runtime& runtime, SoundCapture& capture, DisplayServices& displays, Permissions& permissions,
                  SharedState& state, Emitter& out);
    ~AudioStreamer() override;
    AudioStreamer(const AudioStreamer&) = delete;
    AudioStreamer& operator=(const AudioStreamer&) = delete;

    void set(bool on) override;
    // Also Opus packets of 10 ms as `O` frames (the `A` frames go on as they are).
    void setOpus(bool on) override { opus_ = on; }
    // Begins a capture; nothing while one runs or is being started.
    void start();

    // Converts one delivered buffer and sends it unless silence has lasted too long.
    // Runs on the "audio" queue.
    void handleBuffer(const SoundBuffer& buffer);

    bool wanted() const { return wanted_; }
    bool starting() const { return starting_; }
    bool capturing() const { return stream_ != nullptr; }
    Queue& queue() { return *queue_; }

    // Consecutive silent sample frames after which silence is no longer sent.
    static constexpr int64_t silenceLimit = 24000;
    static constexpr float silenceLevel = 0.00002f;

private:
    void contentArrived(std::optional<SoundContent> content, const std::string& error);
    void startFailed(uint64_t id, const std::string& error);
    void stoppedBySystem(uint64_t id);
    void fail(const std::string& reason);

    Runtime& runtime_;
    SoundCapture& capture_;
    DisplayServices& displays_;
    Permissions& permissions_;
    SharedState& state_;
    Emitter& out_;
    std::unique_ptr<Queue> queue_;
    std::unique_ptr<SoundStream> stream_;
    uint64_t streamId_ = 0; // tells late callbacks of an earlier stream apart
    bool starting_ = false;
    bool wanted_ = false;
    int64_t silentFrames_ = 0; // "audio" queue only
    std::atomic<bool> opus_{false};
    std::unique_ptr<OpusPackets> packets_; // "audio" queue only, made when first needed
    Timer restart_;
};

} // namespace hb
