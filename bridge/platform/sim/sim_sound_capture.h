// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound_capture.h"

#include <atomic>
#include <memory>
#include <vector>

namespace hb {

class SimSoundCapture;

// A capture of the sim desktop. Tests push buffers with deliver() and end it as the
// system would with stopBySystem().
class SimSoundStream final : public SoundStream {
public:
    SimSoundStream(SimSoundCapture& owner, DisplayID display, SoundCapture::Stopped stopped);
    ~SimSoundStream() override;

    std::optional<std::string> addOutputs(Queue& queue, Receiver receiver) override;
    void startCapture(Completion done) override;
    void stopCapture() override;

    // Queues `buffer` for the receiver, as a running capture would; ignored when not capturing.
    void deliver(SoundBuffer buffer);
    void stopBySystem(const std::string& error);

    DisplayID display() const { return display_; }
    bool capturing() const { return capturing_; }
    int stopCalls() const { return stopCalls_; }
    const SoundCapture::Stopped& stoppedHandler() const { return stopped_; }

private:
    void halt();

    SimSoundCapture& owner_;
    DisplayID display_;
    SoundCapture::Stopped stopped_;
    Queue* queue_ = nullptr;
    Receiver receiver_;
    bool capturing_ = false;
    int stopCalls_ = 0;
    Timer tone_;
    std::shared_ptr<std::atomic<bool>> live_ = std::make_shared<std::atomic<bool>>(false);
};

// The sim desktop's sound service: answers as configured and records what it makes.
class SimSoundCapture final : public SoundCapture {
public:
    void shareableContent(ContentAnswer answer) override;
    std::unique_ptr<SoundStream> makeStream(DisplayID display, Stopped stopped) override;

    // The answer to content requests: `content`, or nothing with `contentError`.
    std::optional<SoundContent> content = SoundContent{{1}};
    std::string contentError;
    // false holds requests until answerContent().
    bool answerAtOnce = true;
    // Failures of the next streams' addOutputs and startCapture.
    std::optional<std::string> refuseOutputs;
    std::optional<std::string> failStart;
    // Running captures send a 440 Hz tone in 480-frame buffers every 10 ms.
    bool tone = false;

    void answerContent();
    int contentRequests = 0;
    int streamsMade = 0;
    // Streams that exist now, oldest first.
    std::vector<SimSoundStream*> streams;

private:
    friend class SimSoundStream;
    std::vector<ContentAnswer> held_;
};

// 480 frames of interleaved float stereo, every sample `value`.
SoundBuffer simSoundBuffer(float value, size_t frames = 480);

} // namespace hb
