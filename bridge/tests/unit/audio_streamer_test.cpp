// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/audio_streamer.h"

#include "platform/sim/sim_desktop.h"
#include "runtime/manual_loop.h"
#include "support/recording_emitter.h"

#include <gtest/gtest.h>
#include <opus/opus.h>

using namespace hb;

namespace {

// Every JSON message in order, whatever its type.
std::vector<Json> messagesOf(const hbtest::RecordingEmitter& out) {
    std::vector<Json> list;
    for (auto& f : out.frames())
        if (f.type == frame::message) list.push_back(f.json());
    return list;
}

size_t soundFramesOf(const hbtest::RecordingEmitter& out) {
    size_t n = 0;
    for (auto& f : out.frames()) n += f.type == frame::sound;
    return n;
}

const Json started = {{"t", "audio"}, {"on", true}, {"rate", 48000}, {"channels", 2}};

Json failure(const std::string& reason) {
    return {{"t", "error"}, {"code", "audio"}, {"msg", "Sound capture failed: " + reason}};
}

struct AudioStreamerTest : ::testing::Test {
    ManualLoop loop;
    std::unique_ptr<SimDesktop> desktop = makeSimDesktopWith(loop.runtime());
    SimSoundCapture& capture = *desktop->simSound;
    SharedState state;
    hbtest::RecordingEmitter out;
    AudioStreamer audio{loop.runtime(), capture, *desktop->displays, *desktop->permissions, state, out};

    AudioStreamerTest() { state.screenAllowed = true; }

    SimSoundStream* stream() { return capture.streams.empty() ? nullptr : capture.streams.back(); }
    void turnOn() {
        audio.set(true);
        loop.runReady();
    }
};

} // namespace

TEST_F(AudioStreamerTest, OnStartsOneCaptureOfTheMainDisplayAndSaysSo) {
    capture.content = SoundContent{{5, 1, 7}};
    turnOn();
    ASSERT_NE(stream(), nullptr);
    EXPECT_EQ(stream()->display(), 1u);
    EXPECT_TRUE(stream()->capturing());
    EXPECT_EQ(messagesOf(out), std::vector<Json>{started});

    audio.set(true);
    loop.runReady();
    EXPECT_EQ(capture.contentRequests, 1);
    EXPECT_EQ(capture.streamsMade, 1);
    EXPECT_EQ(messagesOf(out).size(), 1u);
}

TEST_F(AudioStreamerTest, WithoutTheMainDisplayTheFirstOneIsCaptured) {
    capture.content = SoundContent{{9, 4}};
    turnOn();
    ASSERT_NE(stream(), nullptr);
    EXPECT_EQ(stream()->display(), 9u);
}

TEST_F(AudioStreamerTest, SecondOnWhileStartingAsksOnce) {
    capture.answerAtOnce = false;
    audio.set(true);
    audio.set(true);
    capture.answerContent();
    loop.runReady();
    EXPECT_EQ(capture.contentRequests, 1);
    EXPECT_EQ(capture.streamsMade, 1);
}

TEST_F(AudioStreamerTest, OffWhileStartingLeavesNothingRunning) {
    capture.answerAtOnce = false;
    audio.set(true);
    audio.set(false);
    capture.answerContent();
    loop.runReady();
    EXPECT_EQ(capture.streamsMade, 0);
    EXPECT_FALSE(audio.capturing());
    EXPECT_TRUE(out.frames().empty());
}

TEST_F(AudioStreamerTest, OffStopsTheCaptureSilently) {
    turnOn();
    SimSoundStream* first = stream();
    ASSERT_NE(first, nullptr);
    out.clear();
    audio.set(false);
    loop.advance(5);
    EXPECT_TRUE(capture.streams.empty());
    EXPECT_FALSE(audio.capturing());
    EXPECT_TRUE(out.frames().empty());
    // A later "on" starts afresh.
    turnOn();
    EXPECT_EQ(capture.streamsMade, 2);
}

TEST_F(AudioStreamerTest, WithoutScreenRecordingEveryOnAsksAgainAndReportsIt) {
    state.screenAllowed = false;
    const Json denied = {{"t", "error"},
                         {"code", "audio"},
                         {"msg", "Sound needs the permission to record the screen on the computer (in the desktop's "
                                 "settings)."}};
    turnOn();
    turnOn();
    EXPECT_EQ(desktop->simPermissions->screenRequests, 2);
    EXPECT_EQ(messagesOf(out), (std::vector<Json>{denied, denied}));
    EXPECT_EQ(capture.contentRequests, 0);
}

TEST_F(AudioStreamerTest, StartFailuresAreReportedAndNotRetried) {
    struct Case {
        const char* name;
        std::function<void(SimSoundCapture&)> setup;
        std::string reason;
    };
    const Case cases[] = {
        {"content error", [](SimSoundCapture& c) { c.content.reset(), c.contentError = "Connection refused"; },
         "Connection refused"},
        {"content without an error", [](SimSoundCapture& c) { c.content.reset(); }, "no display"},
        {"no display in the content", [](SimSoundCapture& c) { c.content = SoundContent{}; }, "no display"},
        {"outputs refused", [](SimSoundCapture& c) { c.refuseOutputs = "output refused"; }, "output refused"},
        {"start refused", [](SimSoundCapture& c) { c.failStart = "device busy"; }, "device busy"},
    };
    for (const Case& c : cases) {
        ManualLoop loop;
        auto desktop = makeSimDesktopWith(loop.runtime());
        SharedState state;
        state.screenAllowed = true;
        hbtest::RecordingEmitter out;
        AudioStreamer audio{loop.runtime(), *desktop->simSound, *desktop->displays, *desktop->permissions, state, out};
        c.setup(*desktop->simSound);
        audio.set(true);
        loop.advance(10);
        EXPECT_EQ(messagesOf(out), std::vector<Json>{failure(c.reason)}) << c.name;
        EXPECT_FALSE(audio.capturing()) << c.name;
        EXPECT_FALSE(audio.starting()) << c.name;
        EXPECT_TRUE(desktop->simSound->streams.empty()) << c.name;
        EXPECT_EQ(desktop->simSound->contentRequests, 1) << c.name;
        // The device asks again, and this time it works.
        *desktop->simSound = SimSoundCapture();
        audio.set(true);
        loop.runReady();
        EXPECT_TRUE(audio.capturing()) << c.name;
    }
}

TEST_F(AudioStreamerTest, StreamStoppedBySystemComesBackAfterOneSecond) {
    turnOn();
    stream()->stopBySystem("interrupted");
    loop.runReady();
    EXPECT_FALSE(audio.capturing());
    loop.advance(0.99);
    EXPECT_EQ(capture.streamsMade, 1);
    loop.advance(0.02);
    EXPECT_EQ(capture.streamsMade, 2);
    EXPECT_TRUE(audio.capturing());
    EXPECT_EQ(messagesOf(out), (std::vector<Json>{started, started}));
}

TEST_F(AudioStreamerTest, StreamStoppedBySystemStaysOffAfterOff) {
    turnOn();
    stream()->stopBySystem("interrupted");
    loop.runReady();
    audio.set(false);
    loop.advance(3);
    EXPECT_EQ(capture.streamsMade, 1);
    EXPECT_FALSE(audio.capturing());
}

TEST_F(AudioStreamerTest, LateStopOfAnEarlierStreamLeavesTheCurrentOneAlone) {
    turnOn();
    SoundCapture::Stopped earlier = stream()->stoppedHandler();
    audio.set(false);
    turnOn();
    earlier("late");
    loop.advance(2);
    EXPECT_TRUE(audio.capturing());
    EXPECT_EQ(capture.streamsMade, 2);
    ASSERT_NE(stream(), nullptr);
    EXPECT_TRUE(stream()->capturing());
}

TEST_F(AudioStreamerTest, BuffersAreSentAsSoundFramesOnTheAudioQueue) {
    turnOn();
    out.clear();
    SoundBuffer b = simSoundBuffer(0.5f, 480);
    stream()->deliver(b);
    SoundBuffer screen = b;
    screen.kind = SoundBuffer::Kind::screen;
    stream()->deliver(screen);
    loop.runReady();
    auto frames = out.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, frame::sound);
    EXPECT_EQ(frames[0].payload.size(), 1920u);
    EXPECT_EQ(frames[0].payload[0], 0xff); // 16383 little-endian
    EXPECT_EQ(frames[0].payload[1], 0x3f);
}

TEST_F(AudioStreamerTest, SilenceIsSentForHalfASecondThenSuppressedUntilSoundReturns) {
    turnOn();
    out.clear();
    // Each step: buffers of 480 frames at one level, and how many of them are sent.
    struct Step {
        float level;
        int buffers;
        size_t sent;
    };
    const Step steps[] = {
        {0.0f, 50, 50},       // 24000 frames of silence still go out
        {0.0f, 3, 0},         // the 51st and later do not
        {0.00001f, 2, 0},     // below the threshold is silence too
        {0.00002f, 1, 1},     // the threshold counts as sound and resets the counter
        {0.0f, 50, 50},       // so a full half second of silence goes out again
        {0.0f, 1, 0},
        {0.3f, 2, 2},
    };
    for (const Step& s : steps) {
        out.clear();
        for (int i = 0; i < s.buffers; ++i) stream()->deliver(simSoundBuffer(s.level, 480));
        loop.runReady();
        EXPECT_EQ(soundFramesOf(out), s.sent) << "level " << s.level << " x" << s.buffers;
    }
}

TEST_F(AudioStreamerTest, SilenceCounterCountsFramesNotBuffers) {
    turnOn();
    out.clear();
    stream()->deliver(simSoundBuffer(0, 23999));
    stream()->deliver(simSoundBuffer(0, 1)); // exactly 24000: sent
    stream()->deliver(simSoundBuffer(0, 1)); // 24001: not
    loop.runReady();
    EXPECT_EQ(soundFramesOf(out), 2u);
}

TEST_F(AudioStreamerTest, WithOpusEachTenMillisecondsAlsoLeaveAsOneOpusPacket) {
    audio.setOpus(true);
    turnOn();
    out.clear();
    // 3 × 240 frames: one packet of 480 after the second buffer, the rest waits for more.
    for (int i = 0; i < 3; ++i) stream()->deliver(simSoundBuffer(0.25f, 240));
    loop.runReady();
    std::vector<Bytes> packets;
    for (auto& f : out.frames())
        if (f.type == frame::opus) packets.push_back(f.payload);
    EXPECT_EQ(soundFramesOf(out), 3u) << "the A frames go on as they are";
    ASSERT_EQ(packets.size(), 1u);
    // TOC: CELT only, full band, 10 ms, stereo, one frame.
    EXPECT_EQ(packets[0][0], 0xf4);
    int error = 0;
    OpusDecoder* decoder = opus_decoder_create(48000, 2, &error);
    ASSERT_EQ(error, OPUS_OK);
    int16_t pcm[960 * 2];
    EXPECT_EQ(opus_decode(decoder, packets[0].data(), opus_int32(packets[0].size()), pcm, 960, 0), 480);
    opus_decoder_destroy(decoder);

    audio.setOpus(false);
    out.clear();
    for (int i = 0; i < 4; ++i) stream()->deliver(simSoundBuffer(0.25f, 480));
    loop.runReady();
    EXPECT_EQ(soundFramesOf(out), 4u);
    EXPECT_EQ(out.frames().size(), 4u) << "no Opus once it is off";
}
