// hostbridge's GNOME back-end against a headless mutter that each test starts, with a
// Wayland witness client that prints the input it receives.
#include "support/bridge_process.h"
#include "support/mutter_session.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace hbtest;

namespace {

bool haveGnomeStack() {
    return haveProgram("mutter") && haveProgram("pipewire") && haveProgram("wireplumber") &&
           haveProgram("dbus-daemon") && haveProgram("gdbus");
}

Env bridgeEnvironment(const MutterSession& session) {
    Env env = session.environment();
    env["HOSTBRIDGE_BACKEND"] = "gnome";
    env["OSTRANE_DEBUG"] = std::nullopt;
    return env;
}

struct GnomeDesktop : ::testing::Test {
    std::unique_ptr<MutterSession> session;
    std::unique_ptr<GnomeWitness> witness;
    std::unique_ptr<BridgeProcess> bridge;

    void SetUp() override {
        if (!haveGnomeStack()) GTEST_SKIP() << "mutter, PipeWire or D-Bus is not installed";
        session = std::make_unique<MutterSession>(1280, 800);
        ASSERT_TRUE(session->running()) << session->problem();
    }
    void TearDown() override {
        if (bridge) bridge->closeInput();
        bridge.reset();
        witness.reset();
        session.reset();
    }

    // After hostbridge: a headless compositor's seat has a pointer and keyboard only
    // once a remote-desktop session made them.
    void startWitness() {
        witness = std::make_unique<GnomeWitness>(*session);
        ASSERT_TRUE(witness->ready()) << "the witness window did not appear or has no keyboard focus";
        // The window grows into place with an animation: pointer positions mean
        // something once a point in the middle lands where it should.
        bool settled = false;
        for (int i = 0; i < 30 && !settled; ++i) {
            bridge->send(i % 2 ? R"({"t":"moveTo","x":0.5,"y":0.5})" : R"({"t":"moveTo","x":0.5,"y":0.25})");
            std::string want = i % 2 ? " 640 400" : " 640 200";
            settled = witness->waitFor([&](const std::string& l) {
                return l == "motion" + want || l == "enter" + want;
            }, 0.5).has_value();
        }
        ASSERT_TRUE(settled) << "the witness window did not settle";
        witness->seen.clear();
    }
    void startBridge() {
        bridge = std::make_unique<BridgeProcess>(bridgeEnvironment(*session));
        ASSERT_TRUE(bridge->waitFor("displays", 20)) << "hostbridge did not list the displays";
    }
    // The witness line matching `line` exactly, within a generous time under load.
    bool witnessSays(const std::string& line, double seconds = 10) {
        if (witness->waitFor([&](const std::string& l) { return l == line; }, seconds)) return true;
        std::string lines;
        for (auto& l : witness->seen) lines += "\n  " + l;
        ADD_FAILURE() << "the witness did not say \"" << line << "\"; it said:" << lines;
        return false;
    }
};

TEST_F(GnomeDesktop, PointerClicksScrollAndKeysReachTheFocusedWindow) {
    startBridge();
    startWitness();
    bridge->send(R"({"t":"moveTo","x":0.25,"y":0.75})");
    EXPECT_TRUE(witnessSays("motion 320 599"));
    bridge->send(R"({"t":"click"})");
    EXPECT_TRUE(witnessSays("button press 272"));
    EXPECT_TRUE(witnessSays("button release 272"));
    bridge->send(R"({"t":"click","b":"right"})");
    EXPECT_TRUE(witnessSays("button release 273"));
    bridge->send(R"({"t":"scroll","dy":-200})");
    EXPECT_TRUE(witness->waitForPrefix("discrete v ")) << "no wheel step arrived";

    // The first key of the session already arrives whole.
    bridge->send(R"({"t":"key","k":"a","mods":["shift"]})");
    EXPECT_TRUE(witnessSays("key press A A"));
    bridge->send(R"({"t":"key","k":"Return"})");
    EXPECT_TRUE(witnessSays("key press Return -"));
}

TEST_F(GnomeDesktop, TextOutsideTheKeymapIsPastedAndTheClipboardComesBack) {
    startBridge();
    startWitness();
    // What the user had copied before.
    bridge->send(R"({"t":"click"})");
    ASSERT_TRUE(witnessSays("button release 272"));
    witness->command("copy kept");
    ASSERT_TRUE(witnessSays("copied"));

    bridge->send(R"({"t":"text","s":"hé Ж!"})");
    EXPECT_TRUE(witnessSays("key press h h"));
    EXPECT_TRUE(witnessSays("clip é")) << "é was not pasted";
    EXPECT_TRUE(witnessSays("key press space  ")) ;
    EXPECT_TRUE(witnessSays("clip Ж")) << "Ж was not pasted";
    EXPECT_TRUE(witnessSays("key press exclam !"));

    witness->command("paste");
    EXPECT_TRUE(witnessSays("clip kept")) << "the clipboard was not put back";
}

TEST_F(GnomeDesktop, ClipboardRoundTrips) {
    startBridge();
    startWitness();
    bridge->send(R"({"t":"clipwatch","on":true})");
    bridge->send(R"({"t":"clip","s":"from the phone"})");
    // hostbridge's copy is what the witness pastes.
    for (int i = 0; i < 50; ++i) {
        witness->command("paste");
        auto line = witness->waitForPrefix("clip ");
        if (line == "clip from the phone") break;
        usleep(100000);
    }
    witness->seen.clear();
    witness->command("paste");
    EXPECT_TRUE(witnessSays("clip from the phone"));

    // The witness's copy reaches hostbridge, which sends it on.
    bridge->send(R"({"t":"click"})");
    ASSERT_TRUE(witnessSays("button release 272"));
    witness->command("copy from the computer");
    auto clip = bridge->waitFrame([](const Frame& f) {
        return f.isMessage("clip") && f.json().value("s", "") == "from the computer";
    }, 15);
    EXPECT_TRUE(clip) << "hostbridge did not see the witness's copy";
}

TEST_F(GnomeDesktop, StreamDecodesAtTheMonitorsSize) {
    startBridge();
    bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":1920,"fps":30,"cur":true})");
    auto screen = bridge->waitFor("screen", 20);
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1280);
    EXPECT_EQ((*screen)["h"], 800);

    char pattern[] = "/tmp/hbtest-gnome-video-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::filesystem::path dir = pattern;
    {
        std::ofstream out(dir / "video.h264", std::ios::binary);
        auto key = bridge->waitFrame([](const Frame& f) { return f.type == 'V' && f.payload[0] == 1; }, 30);
        ASSERT_TRUE(key) << "no key frame arrived";
        out.write(reinterpret_cast<const char*>(key->payload.data() + 2), std::streamsize(key->payload.size() - 2));
    }
    std::string probe = session->run("timeout 20 ffprobe -v error -select_streams v:0 -show_entries "
                                     "stream=codec_name,width,height -of csv=p=0 " +
                                     (dir / "video.h264").string());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(probe, "h264,1280,800\n");

}

TEST(GnomeBackEnd, ForcedWithoutGnomeFailsWithAClearMessage) {
    BridgeProcess bridge(Env{{"HOSTBRIDGE_BACKEND", "gnome"},
                             {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hbtest-bus"},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"DISPLAY", std::nullopt}});
    auto status = bridge.wait(10);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 69);
    EXPECT_FALSE(bridge.read(0.1)) << "no frame before the failure";
}

} // namespace
