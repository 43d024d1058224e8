// SPDX-License-Identifier: GPL-3.0-or-later
// The stream commands through the built hostbridge on the sim screen with the real encoders.
#include "support/bridge_process.h"
#include "support/video_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sys/wait.h>

using namespace hbtest;

// Making an encoder and its first pictures takes seconds on a loaded machine.
constexpr double encoderWait = 30;

TEST(StreamProcess, StreamCommandsReachTheStreamer) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"stream","on":1,"codec":"h265","w":640,"fps":30})");
    auto screen = bridge.waitFor("screen", encoderWait);
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["codec"], "h265");
    EXPECT_EQ((*screen)["w"], 640);
    EXPECT_EQ((*screen)["h"], 360);

    VideoDecoder decoder(true);
    auto first = bridge.waitFrame([](const Frame& f) { return f.type == 'V'; }, encoderWait);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payload[0], 5);
    auto picture = decoder.decode(first->payload.data() + 2, first->payload.size() - 2);
    ASSERT_TRUE(picture) << decoder.error;
    EXPECT_EQ(picture->width, 640);

    bridge.send(R"({"t":"bitrate","bps":2000000})");
    bridge.send(R"({"t":"tune","refs":2,"nudge":1})"); // a new encoder: its first picture is a key frame
    auto key = bridge.waitFrame([](const Frame& f) { return f.type == 'V' && f.payload[0] == 5; }, encoderWait);
    ASSERT_TRUE(key);
    VideoDecoder fresh(true);
    EXPECT_TRUE(fresh.decode(key->payload.data() + 2, key->payload.size() - 2)) << fresh.error;

    bridge.send(R"({"t":"keyframe"})");
    EXPECT_TRUE(bridge.waitFrame([](const Frame& f) { return f.type == 'V' && f.payload[0] == 5; }, encoderWait));

    bridge.send(R"({"t":"stream"})");
    // Pictures already queued for the encoder may still come, each slowly under load;
    // the stream has stopped once a second passes without one.
    auto drainEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(encoderWait);
    while (std::chrono::steady_clock::now() < drainEnd &&
           bridge.waitFrame([](const Frame& f) { return f.type == 'V'; }, 1.0)) {
    }
    EXPECT_FALSE(bridge.waitFrame([](const Frame& f) { return f.type == 'V'; }, 1.0));
    bridge.closeInput();
    auto status = bridge.wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(StreamProcess, AfterAMoveThePointerReportStaysWhereTheMoveWent) {
    BridgeProcess bridge;
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"stream","on":true,"codec":"jpeg","w":160,"fps":1,"cur":true})");
    ASSERT_TRUE(bridge.waitFor("screen", encoderWait));
    bridge.send(R"({"t":"moveTo","x":0.25,"y":0.75,"q":5,"o":1})");
    auto moved = bridge.waitFrame([](const Frame& f) { return f.isMessage("cur") && f.json()["s"] == 5; });
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->json()["x"].get<double>(), 0.25, 0.01);
    EXPECT_NEAR(moved->json()["y"].get<double>(), 0.75, 0.01);
    // The position poll (every 1/60 s, silent for 50 ms after our own move) reads the
    // pointer where the move put it: no report of anywhere else follows.
    auto elsewhere = bridge.waitFrame(
        [](const Frame& f) {
            if (!f.isMessage("cur")) return false;
            auto m = f.json();
            return std::abs(m["x"].get<double>() - 0.25) > 0.01 || std::abs(m["y"].get<double>() - 0.75) > 0.01;
        },
        0.5);
    EXPECT_FALSE(elsewhere) << elsewhere->json();
}
