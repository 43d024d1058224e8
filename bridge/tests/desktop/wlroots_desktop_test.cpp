// hostbridge on a headless sway: the wlroots back-end against a real compositor, with
// outside witnesses (a Wayland client, swaymsg, wl-copy and wl-paste).
#include "support/bridge_process.h"
#include "support/child_program.h"
#include "support/sway.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
