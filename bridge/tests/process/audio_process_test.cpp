// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"

#include <gtest/gtest.h>

using namespace hbtest;

TEST(AudioProcess, SimDesktopSendsItsToneAsSoundFramesUntilOff) {
    BridgeProcess bridge;
    bridge.send(R"({"t":"audio","on":1})");
    auto started = bridge.waitFor("audio");
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, (nlohmann::json{{"t", "audio"}, {"on", true}, {"rate", 48000}, {"channels", 2}}));
    auto sound = bridge.waitFrame([](const Frame& f) { return f.type == 'A'; });
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->payload.size(), 1920u);
    int peak = 0;
    for (size_t i = 0; i + 1 < sound->payload.size(); i += 2)
        peak = std::max(peak, std::abs(int(int16_t(sound->payload[i] | sound->payload[i + 1] << 8))));
    EXPECT_NEAR(peak, 8191, 200); // the sim tone is at a quarter of full scale

    bridge.send(R"({"t":"audio"})"); // absent "on" means off
    bridge.send(R"({"t":"displays"})");
    ASSERT_TRUE(bridge.waitFor("displays"));
    // A buffer already being converted may still come out; after that, nothing.
    bridge.waitFrame([](const Frame&) { return false; }, 0.3);
    EXPECT_FALSE(bridge.waitFrame([](const Frame& f) { return f.type == 'A'; }, 0.5));
}

TEST(AudioProcess, WithoutScreenRecordingTheErrorIsSent) {
    BridgeProcess bridge(
        std::map<std::string, std::optional<std::string>>{{"HOSTBRIDGE_BACKEND", "sim"}, {"HOSTBRIDGE_SIM_SCREEN", "0"}});
    bridge.send(R"({"t":"audio","on":true})");
    auto error = bridge.waitFor("error");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (nlohmann::json{{"t", "error"},
                                      {"code", "audio"},
                                      {"msg", "Sound needs the permission to record the screen on the computer (in "
                                              "the desktop's settings)."}}));
}

TEST(AudioProcess, OpusOnSendsOpusFramesBesideTheSoundFrames) {
    BridgeProcess bridge;
    bridge.send(R"({"t":"audio","on":true,"opus":true})");
    ASSERT_TRUE(bridge.waitFor("audio"));
    auto opus = bridge.waitFrame([](const Frame& f) { return f.type == 'O'; });
    ASSERT_TRUE(opus);
    EXPECT_EQ(opus->payload.at(0), 0xf4); // CELT, full band, 10 ms, stereo
    EXPECT_TRUE(bridge.waitFrame([](const Frame& f) { return f.type == 'A'; }));

    // The same command without "opus": the sound goes on, the Opus packets stop.
    bridge.send(R"({"t":"audio","on":true})");
    bridge.send(R"({"t":"displays"})");
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.waitFrame([](const Frame&) { return false; }, 0.3);
    EXPECT_FALSE(bridge.waitFrame([](const Frame& f) { return f.type == 'O'; }, 0.5));
    EXPECT_TRUE(bridge.waitFrame([](const Frame& f) { return f.type == 'A'; }));
}
