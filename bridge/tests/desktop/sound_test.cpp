// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"
#include "support/pulse_server.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace hbtest;

namespace {

bool haveSoundTools() { return haveProgram("pulseaudio") && haveProgram("pacat") && haveProgram("sox"); }

std::vector<int16_t> samplesOf(const Frame& f) {
    std::vector<int16_t> s(f.payload.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint16_t(f.payload[2 * i]) | uint16_t(f.payload[2 * i + 1]) << 8);
    return s;
}

int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

struct Pipe {
    void operator()(FILE* f) const { pclose(f); }
};

struct SoundTest : ::testing::Test {
    void SetUp() override {
        if (!haveProgram("Xvfb") || !haveSoundTools()) GTEST_SKIP() << "Xvfb, pulseaudio, pacat or sox missing";
        ASSERT_TRUE(x.running());
        ASSERT_TRUE(pulse.running());
    }
    BridgeProcess start() {
        return BridgeProcess({{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", x.name()}, {"PULSE_SERVER", pulse.address()}});
    }
    XServer x;
    PulseServer pulse;
};

} // namespace

TEST_F(SoundTest, SineIntoTheSinkArrivesAsSoundFramesAndSilenceStopsAfterHalfASecond) {
    BridgeProcess bridge = start();
    bridge.send(R"({"t":"audio","on":true})");
    auto started = bridge.waitFor("audio", 10);
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, (nlohmann::json{{"t", "audio"}, {"on", true}, {"rate", 48000}, {"channels", 2}}));

    // One second of a 1000 Hz sine at half scale into the default sink.
    std::unique_ptr<FILE, Pipe> player(
        popen(("sox -n -r 48000 -c 2 -b 16 -e signed-integer -t raw - synth 1.0 sine 1000 vol 0.5 2>/dev/null | "
               "PULSE_SERVER=" + pulse.address() + " timeout 10 pacat --raw --latency-msec=20 --format=s16le --rate=48000 --channels=2")
                  .c_str(),
              "r"));
    ASSERT_TRUE(player);

    std::vector<int16_t> loud;  // left channel of the frames that carry the sine
    size_t silentAfter = 0;     // silent sample frames sent after the last loud frame
    bool sawLoud = false;
    // Until the sine starts, anything may come; after it, a pause of 1.5 s ends the reading.
    while (auto f = bridge.read(sawLoud ? 1.5 : 10.0)) {
        if (f->type != 'A') continue;
        ASSERT_EQ(f->payload.size() % 4, 0u);
        auto s = samplesOf(*f);
        if (peakOf(s) > 0) {
            sawLoud = true;
            silentAfter = 0;
            for (size_t i = 0; i < s.size(); i += 2) loud.push_back(s[i]);
        } else if (sawLoud) {
            silentAfter += s.size() / 2;
        }
    }
    // The reader stopped because no frame came for 1.5 s: the silence was suppressed.
    ASSERT_TRUE(sawLoud);
    EXPECT_LE(silentAfter, 24000u);
    EXPECT_GE(silentAfter, 24000u - 4800u); // sent up to the limit, give or take a fragment

    // About one second of the sine, at its level and frequency.
    EXPECT_GT(loud.size(), 40000u);
    EXPECT_LT(loud.size(), 56000u);
    double sum = 0;
    int crossings = 0;
    for (size_t i = 0; i < loud.size(); ++i) {
        sum += double(loud[i]) * loud[i];
        if (i > 0 && (loud[i - 1] < 0) != (loud[i] < 0)) ++crossings;
    }
    double rms = std::sqrt(sum / double(loud.size()));
    EXPECT_NEAR(rms, 32767 * 0.5 / std::sqrt(2.0), 800);
    double hz = crossings / 2.0 / (double(loud.size()) / 48000.0);
    EXPECT_NEAR(hz, 1000, 30);
}

TEST_F(SoundTest, OffStopsTheFrames) {
    BridgeProcess bridge = start();
    bridge.send(R"({"t":"audio","on":true})");
    ASSERT_TRUE(bridge.waitFor("audio", 10));
    bridge.send(R"({"t":"audio","on":false})");
    // A tone played after "off" is not heard.
    bridge.send(R"({"t":"displays"})");
    ASSERT_TRUE(bridge.waitFor("displays"));
    ASSERT_EQ(pulse.run("sox -n -r 48000 -c 2 -b 16 -e signed-integer -t raw - synth 0.3 sine 440 vol 0.5 2>/dev/null"
                        " | timeout 10 pacat --raw --latency-msec=20 --format=s16le --rate=48000 --channels=2"),
              0);
    while (auto f = bridge.read(1.0)) EXPECT_TRUE(f->type != 'A' || peakOf(samplesOf(*f)) == 0);
}

TEST_F(SoundTest, WithoutASoundServerTheFailureIsReported) {
    pulse.stop();
    BridgeProcess bridge = start();
    bridge.send(R"({"t":"audio","on":true})");
    auto error = bridge.waitFor("error", 10);
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["code"], "audio");
    EXPECT_EQ((*error)["msg"], "Sound capture failed: Connection refused");
}

TEST_F(SoundTest, SoundServerGoingAwayIsNoticedAndTheRestartReportsIt) {
    BridgeProcess bridge = start();
    bridge.send(R"({"t":"audio","on":true})");
    ASSERT_TRUE(bridge.waitFor("audio", 10));
    pulse.stop();
    // The stopped capture is started again a second later, which now fails.
    auto error = bridge.waitFor("error", 10);
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["code"], "audio");
    EXPECT_EQ((*error)["msg"].get<std::string>().rfind("Sound capture failed: ", 0), 0u);
}
