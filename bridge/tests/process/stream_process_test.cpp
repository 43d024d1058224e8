// The stream commands through the built hostbridge on the sim screen with the real encoders.
#include "support/bridge_process.h"
#include "support/video_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>

using namespace hbtest;

TEST(StreamProcess, StreamCommandsReachTheStreamer) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"stream","on":1,"codec":"h265","w":640,"fps":30})");
    auto screen = bridge.waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["codec"], "h265");
    EXPECT_EQ((*screen)["w"], 640);
    EXPECT_EQ((*screen)["h"], 360);

    VideoDecoder decoder(true);
    auto first = bridge.waitFrame([](const Frame& f) { return f.type == 'V'; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payload[0], 5);
    auto picture = decoder.decode(first->payload.data() + 2, first->payload.size() - 2);
    ASSERT_TRUE(picture) << decoder.error;
    EXPECT_EQ(picture->width, 640);

    bridge.send(R"({"t":"bitrate","bps":2000000})");
    bridge.send(R"({"t":"tune","refs":2,"nudge":1})"); // a new encoder: its first picture is a key frame
    auto key = bridge.waitFrame([](const Frame& f) { return f.type == 'V' && f.payload[0] == 5; });
    ASSERT_TRUE(key);
    VideoDecoder fresh(true);
    EXPECT_TRUE(fresh.decode(key->payload.data() + 2, key->payload.size() - 2)) << fresh.error;

    bridge.send(R"({"t":"keyframe"})");
    EXPECT_TRUE(bridge.waitFrame([](const Frame& f) { return f.type == 'V' && f.payload[0] == 5; }));

    bridge.send(R"({"t":"stream"})");
    // Frames already under way may still come; then the stream is silent.
    auto drainEnd = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < drainEnd && bridge.read(0.5)) {
    }
    EXPECT_FALSE(bridge.waitFrame([](const Frame& f) { return f.type == 'V'; }, 1.0));
    bridge.closeInput();
    auto status = bridge.wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}
