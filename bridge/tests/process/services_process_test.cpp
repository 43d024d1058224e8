// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"

#include <gtest/gtest.h>

using hbtest::BridgeProcess;

namespace {

// The focus watcher and the app launcher answer through the built hostbridge on the
// in-memory desktop, where nothing has the focus and no application is installed.
TEST(ServicesProcess, FocusWatchAndAppsAnswer) {
    BridgeProcess bridge(hbtest::Env{{"HOSTBRIDGE_BACKEND", "sim"}, {"HOSTBRIDGE_SIM_AX", "0"}});
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"focuswatch","on":1})");
    auto focus = bridge.waitFor("focus");
    ASSERT_TRUE(focus);
    EXPECT_EQ(*focus, (nlohmann::json{{"t", "focus"}, {"k", ""}, {"click", false}, {"raise", false}}));

    bridge.send(R"({"t":"apps","px":10})");
    auto apps = bridge.waitFor("apps");
    ASSERT_TRUE(apps);
    EXPECT_EQ(*apps, (nlohmann::json{{"t", "apps"}, {"list", nlohmann::json::array()}, {"later", true}}));

    // "quit" lists again 0.8 s later even when nothing runs; clicks re-check the focus.
    bridge.send(R"({"t":"quit","id":"nothing"})");
    bridge.send(R"({"t":"click"})");
    int clicks = 0;
    bool listed = false;
    for (int i = 0; i < 3; ++i) {
        auto frame = bridge.waitFrame([](const hbtest::Frame& f) { return f.isMessage("focus") || f.isMessage("apps"); });
        ASSERT_TRUE(frame);
        if (frame->isMessage("apps")) listed = true;
        else if (frame->json()["click"] == true) ++clicks;
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(clicks, 2);
}

} // namespace
