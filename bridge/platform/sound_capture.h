// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "runtime/queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// One block of captured samples as the platform delivers it. Owns its bytes.
struct SoundBuffer {
    enum class Kind { audio, screen };
    enum class Format { float32, other };
    Kind kind = Kind::audio;
    bool valid = true;
    Format format = Format::float32;
    int channels = 2;
    size_t frames = 0; // sample frames (one sample per channel each)
    // One entry: interleaved samples. Two or more: one channel per entry (planar).
    std::vector<std::vector<uint8_t>> planes;
};

// What can be captured: the displays the capture service offers.
struct SoundContent {
    std::vector<DisplayID> displays;
};

// The fixed capture settings: 48000 Hz, 2 channels, 32-bit float, without this
// process's own sound; a 2 x 2 picture once a second where the service also films.
constexpr int soundRate = 48000;
constexpr int soundChannels = 2;

// One capture of the system's sound output, made by SoundCapture::makeStream.
// Created, started, stopped and destroyed on the main thread. After stopCapture()
// or destruction no further callback of any kind is made.
class SoundStream {
public:
    using Receiver = std::function<void(const SoundBuffer&)>;
    using Completion = std::function<void(std::optional<std::string> error)>;

    virtual ~SoundStream() = default;
    // Delivers every buffer (sound, and pictures where the service films) to `receiver`,
    // as a job on `queue`. An error description when the service refuses.
    virtual std::optional<std::string> addOutputs(Queue& queue, Receiver receiver) = 0;
    // Begins capturing. `done` runs once, on any thread, with the failure's
    // description or nothing on success.
    virtual void startCapture(Completion done) = 0;
    // Asks the capture to end; no completion is reported.
    virtual void stopCapture() = 0;
};

// The system's sound capture service. Main thread.
class SoundCapture {
public:
    using ContentAnswer = std::function<void(std::optional<SoundContent> content, std::string error)>;
    // Called, on any thread, when the system ends a running capture with an error.
    using Stopped = std::function<void(const std::string& error)>;

    virtual ~SoundCapture() = default;
    // Asks what can be captured. `answer` runs once, on any thread: the content, or
    // nothing and the failure's description (possibly empty).
    virtual void shareableContent(ContentAnswer answer) = 0;
    // A stream of the fixed settings for `display`, not yet started.
    virtual std::unique_ptr<SoundStream> makeStream(DisplayID display, Stopped stopped) = 0;
};

} // namespace hb
