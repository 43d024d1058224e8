// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_sound_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hb {

// The buffer has one plane of interleaved stereo, with two floats per frame. For example, 480
// frames make 960 floats, or 3840 bytes.
SoundBuffer simSoundBuffer(float value, size_t frames) {
    SoundBuffer b;
    b.frames = frames;
    b.planes.emplace_back(frames * 2 * sizeof(float));
    std::vector<float> samples(frames * 2, value);
    std::memcpy(b.planes[0].data(), samples.data(), b.planes[0].size());
    return b;
}

// A stream registers itself with its owner here and unregisters in the destructor, so the owner
// must outlive every stream.
SimSoundStream::SimSoundStream(SimSoundCapture& owner, DisplayID display, SoundCapture::Stopped stopped)
    : owner_(owner), display_(display), stopped_(std::move(stopped)) {
    owner_.streams.push_back(this);
}

// halt() clears the live flag, so deliveries already queued for the receiver are dropped.
SimSoundStream::~SimSoundStream() {
    halt();
    auto& list = owner_.streams;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::optional<std::string> SimSoundStream::addOutputs(Queue& queue, Receiver receiver) {
    // A refusal leaves queue_ unset, so later deliveries and the tone do nothing.
    if (owner_.refuseOutputs) return owner_.refuseOutputs;
    queue_ = &queue;
    receiver_ = std::move(receiver);
    return std::nullopt;
}

void SimSoundStream::startCapture(Completion done) {
    // A failed start is reported synchronously and leaves the stream not capturing.
    if (owner_.failStart) {
        done(owner_.failStart);
        return;
    }
    capturing_ = true;
    live_->store(true);
    // The tone needs addOutputs to have set a queue first.
    if (owner_.tone && queue_) {
        // The tone task uses copies of the live flag and the receiver and never touches the
        // stream, and it checks the flag so that ticks after halt() send nothing.
        auto live = live_;
        auto receiver = receiver_;
        auto phase = std::make_shared<double>(0.0);
        tone_ = queue_->every(0.01, [live, receiver, phase] {
            if (!live->load()) return;
            SoundBuffer b = simSoundBuffer(0, 480);
            auto* samples = reinterpret_cast<float*>(b.planes[0].data());
            for (size_t i = 0; i < 480; ++i) {
                float v = float(0.25 * std::sin(*phase));
                samples[2 * i] = samples[2 * i + 1] = v;
                *phase = std::fmod(*phase + 2 * M_PI * 440.0 / soundRate, 2 * M_PI);
            }
            receiver(b);
        });
    }
    // Success is reported synchronously, before this call returns.
    done(std::nullopt);
}

void SimSoundStream::stopCapture() {
    // Only explicit stops are counted, not destruction or stopBySystem.
    ++stopCalls_;
    halt();
}

void SimSoundStream::halt() {
    capturing_ = false;
    live_->store(false);
    tone_.cancel();
}

void SimSoundStream::deliver(SoundBuffer buffer) {
    // A buffer is sent only while capturing with outputs set. The live flag is checked again when
    // the task runs, so a buffer queued before a stop is discarded.
    if (!capturing_ || !queue_ || !receiver_) return;
    auto live = live_;
    auto receiver = receiver_;
    queue_->async([live, receiver, buffer = std::move(buffer)] {
        if (live->load()) receiver(buffer);
    });
}

// The stream halts before the Stopped handler is told the error, synchronously.
void SimSoundStream::stopBySystem(const std::string& error) {
    halt();
    if (stopped_) stopped_(error);
}

void SimSoundCapture::shareableContent(ContentAnswer answer) {
    ++contentRequests;
    // Requests are held; with answerAtOnce every held request is answered at once.
    held_.push_back(std::move(answer));
    if (answerAtOnce) answerContent();
}

void SimSoundCapture::answerContent() {
    // The held answers are moved out before any is called, so a new request made from inside an
    // answer does not change the vector being looped over.
    auto held = std::move(held_);
    held_.clear();
    // The error text is empty whenever content is present.
    for (auto& answer : held) answer(content, content ? std::string() : contentError);
}

std::unique_ptr<SoundStream> SimSoundCapture::makeStream(DisplayID display, Stopped stopped) {
    ++streamsMade;
    return std::make_unique<SimSoundStream>(*this, display, std::move(stopped));
}

} // namespace hb
