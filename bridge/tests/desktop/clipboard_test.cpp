// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bridge_process.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

using namespace hbtest;

namespace {

struct Pipe {
    void operator()(FILE* f) const { pclose(f); }
};

struct ClipboardTest : ::testing::Test {
    void SetUp() override {
        if (!haveProgram("Xvfb") || !haveProgram("xclip")) GTEST_SKIP() << "Xvfb or xclip missing";
        ASSERT_TRUE(x.running());
        bridge = std::make_unique<BridgeProcess>(
            std::map<std::string, std::optional<std::string>>{{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", x.name()}});
        ASSERT_TRUE(bridge->waitFor("displays"));
    }

    // Sends a command and waits until hostbridge has handled it.
    void command(const std::string& line) {
        bridge->send(line);
        bridge->send(R"({"t":"displays"})");
        ASSERT_TRUE(bridge->waitFor("displays"));
    }

    // Copies like a user would, with xclip keeping the selection in the background
    // (the time-out ends only the foreground part if it gets stuck).
    void copy(const std::string& text) {
        std::string file = tempFile(text);
        x.run("timeout 10 xclip -selection clipboard -i < " + file + " >/dev/null 2>&1");
        std::remove(file.c_str());
    }

    std::string tempFile(const std::string& text) {
        char pattern[] = "/tmp/hbtest-clip-XXXXXX";
        int fd = mkstemp(pattern);
        close(fd);
        std::ofstream(pattern, std::ios::binary) << text;
        return pattern;
    }

    // What xclip reads back, once it equals `expected` or after 10 seconds. A read that
    // gets no answer is cut off, so a stuck owner fails the test instead of hanging it.
    std::string readBack(const std::string& expected) {
        std::string got;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            got = x.run("timeout 10 xclip -selection clipboard -o 2>/dev/null");
            if (got == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return got;
    }

    // "clip" messages arriving within `seconds`.
    std::vector<std::string> clips(double seconds) {
        std::vector<std::string> texts;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
            auto f = bridge->read(left);
            if (!f) break;
            if (f->isMessage("clip")) texts.push_back(f->json()["s"]);
        }
        return texts;
    }

    XServer x;
    std::unique_ptr<BridgeProcess> bridge;
};

} // namespace

TEST_F(ClipboardTest, TextCopiedWithXclipArrivesAsOneClip) {
    command(R"({"t":"clipwatch","on":true})");
    copy("copied on the desktop ✓");
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"copied on the desktop ✓"});
    copy("copied on the desktop ✓"); // the same again
    copy("and another");
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"and another"});
}

TEST_F(ClipboardTest, ClipCommandTextReadsBackWithXclipAndIsNotEchoed) {
    command(R"({"t":"clipwatch","on":true})");
    command(nlohmann::json{{"t", "clip"}, {"s", "from the phone"}}.dump());
    EXPECT_EQ(readBack("from the phone"), "from the phone");

    std::string large;
    for (int i = 0; large.size() < 300 * 1024; ++i) large += "line " + std::to_string(i) + " of a long text\n";
    command(nlohmann::json{{"t", "clip"}, {"s", large}}.dump());
    std::string got = readBack(large);
    EXPECT_EQ(got.size(), large.size());
    EXPECT_TRUE(got == large);

    EXPECT_TRUE(clips(1.5).empty());
}

TEST_F(ClipboardTest, ItemWithThePasswordManagerHintIsNotSent) {
    command(R"({"t":"clipwatch","on":true})");
    std::string tool = std::string(TEST_TOOLS_DIR) + "/clip_offer";
    {
        std::unique_ptr<FILE, Pipe> secret(popen(("DISPLAY=" + x.name() + " timeout 30 " + tool + " --secret hunter2").c_str(), "r"));
        ASSERT_TRUE(secret);
        char line[16] = {};
        ASSERT_TRUE(fgets(line, sizeof line, secret.get()));
        EXPECT_TRUE(clips(2.0).empty());
        // The same witness without the hint is read normally, and takes the selection over.
        std::unique_ptr<FILE, Pipe> plain(popen(("DISPLAY=" + x.name() + " timeout 30 " + tool + " visible").c_str(), "r"));
        ASSERT_TRUE(plain);
        ASSERT_TRUE(fgets(line, sizeof line, plain.get()));
        EXPECT_EQ(clips(2.0), std::vector<std::string>{"visible"});
        copy("after"); // ends the witness
    }
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"after"});
}

TEST_F(ClipboardTest, CopiedPictureSendsNothing) {
    command(R"({"t":"clipwatch","on":true})");
    std::string file = tempFile(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'));
    x.run("timeout 10 xclip -selection clipboard -t image/png -i < " + file + " >/dev/null 2>&1");
    std::remove(file.c_str());
    EXPECT_TRUE(clips(1.5).empty());
    copy("text after the picture");
    EXPECT_EQ(clips(2.0), std::vector<std::string>{"text after the picture"});
}
