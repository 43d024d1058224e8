// hostbridge on a headless sway: the wlroots back-end against a real compositor, with
// outside witnesses (a Wayland client, swaymsg, wl-copy and wl-paste).
#include "support/bridge_process.h"
#include "support/child_program.h"
#include "support/sway.h"
#include "support/video_decoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

using namespace hbtest;

namespace {

#define NEED_SWAY(s)                                                         \
    if (!haveSway()) GTEST_SKIP() << "sway is not installed";               \
    ASSERT_TRUE((s).running()) << "sway did not come up"

std::unique_ptr<ChildProgram> startWitness(const Sway& sway) {
    return std::make_unique<ChildProgram>(std::vector<std::string>{std::string(TEST_TOOLS_DIR) + "/wl_witness"},
                                          sway.clientEnv());
}

} // namespace

TEST(WlrootsHarness, HeadlessSwayTakesClientsAndTheWitnessGetsTheFocus) {
    Sway sway(1280, 720);
    NEED_SWAY(sway);
    auto outputs = nlohmann::json::parse(sway.msg("-t get_outputs -r"));
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0]["name"], "HEADLESS-1");
    EXPECT_EQ(outputs[0]["rect"]["width"], 1280);
    auto witness = startWitness(sway);
    EXPECT_TRUE(witness->waitForLine("ready"));
}

namespace {

// hostbridge forced onto the wlroots back-end of a headless sway.
struct WlDesktop {
    Sway sway;
    std::unique_ptr<BridgeProcess> bridge;
    std::optional<nlohmann::json> displays;

    explicit WlDesktop(int width = 1920, int height = 1080) : sway(width, height) {
        if (!sway.running()) return;
        Env env;
        for (auto& [k, v] : sway.clientEnv()) env[k] = v;
        env["HOSTBRIDGE_BACKEND"] = "wlroots";
        env["OSTRANE_DEBUG"] = std::nullopt;
        bridge = std::make_unique<BridgeProcess>(env);
        displays = bridge->waitFor("displays");
    }
    ~WlDesktop() {
        if (bridge) bridge->closeInput();
    }

    // Video frames that arrive within `seconds`.
    std::vector<Frame> videoFor(double seconds) {
        std::vector<Frame> frames;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
            auto f = bridge->read(std::max(0.0, left));
            if (!f) break;
            if (f->type == 'V') frames.push_back(*f);
        }
        return frames;
    }
};

} // namespace

TEST(WlrootsBackEnd, ListsTheOutputAndStreamsVideoThatDecodesAtItsSize) {
    WlDesktop d(1600, 900);
    NEED_SWAY(d.sway);
    ASSERT_TRUE(d.displays);
    auto list = (*d.displays)["list"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["w"], 1600);
    EXPECT_EQ(list[0]["h"], 900);
    EXPECT_EQ(list[0]["main"], true);

    auto witness = startWitness(d.sway);
    ASSERT_TRUE(witness->waitForLine("ready"));
    d.bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1920,"fps":30})");
    auto screen = d.bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1600);
    EXPECT_EQ((*screen)["h"], 900);
    VideoDecoder decoder(false);
    auto first = d.bridge->waitFrame([](const Frame& f) { return f.type == 'V'; });
    ASSERT_TRUE(first);
    auto picture = decoder.decode(first->payload.data() + 2, first->payload.size() - 2);
    ASSERT_TRUE(picture) << decoder.error;
    EXPECT_EQ(picture->width, 1600);
    EXPECT_EQ(picture->height, 900);
    // The witness fills the output with one colour (0x3060a0): luma about 92.
    EXPECT_NEAR(picture->luma[size_t(450) * 1600 + 300], 92, 12);

    // A still screen stops sending once its refinement series is over.
    d.videoFor(1.5);
    EXPECT_TRUE(d.videoFor(0.6).empty());
}
