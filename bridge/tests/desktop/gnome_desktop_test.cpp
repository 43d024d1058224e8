// SPDX-License-Identifier: GPL-3.0-or-later
// hostbridge's GNOME back-end against a headless mutter that each test starts, with a
// Wayland witness client that prints the input it receives.
#include "support/bridge_process.h"
#include "support/mutter_session.h"
#include "support/x_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <turbojpeg.h>
#include <unistd.h>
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

TEST_F(GnomeDesktop, ACopyMarkedSecretIsNotSentOn) {
    startBridge();
    startWitness();
    bridge->send(R"({"t":"clipwatch","on":true})");
    bridge->send(R"({"t":"click"})");
    ASSERT_TRUE(witnessSays("button release 272"));
    witness->command("copy-secret hunter2");
    ASSERT_TRUE(witnessSays("copied"));
    // Three looks at the clipboard (one each 0.4 s) send nothing.
    std::vector<std::string> sent;
    auto clip = [&](const Frame& f) {
        if (f.isMessage("clip")) sent.push_back(f.json().value("s", ""));
        return f.isMessage("clip");
    };
    EXPECT_FALSE(bridge->waitFrame(clip, 1.2)) << "the secret was sent";
    // A plain copy after it does go.
    // (A copy needs a newer input serial than the last one.)
    bridge->send(R"({"t":"click"})");
    ASSERT_TRUE(witnessSays("button release 272"));
    witness->command("copy after the secret");
    ASSERT_TRUE(witnessSays("copied"));
    auto plain = bridge->waitFrame([&](const Frame& f) { return clip(f) && sent.back() == "after the secret"; }, 15);
    EXPECT_TRUE(plain) << "hostbridge did not see the plain copy; it sent " << sent.size() << " copies";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "hunter2"), 0) << "the secret was sent";
}

TEST_F(GnomeDesktop, TheLatencyProbeAnswersAtOnceThatItCannotRunHere) {
    startBridge();
    bridge->send(R"({"t":"stream","on":true,"codec":"h264","w":640,"fps":30})");
    ASSERT_TRUE(bridge->waitFor("screen", 20));
    bridge->send(R"({"t":"probe","white":true})");
    auto error = bridge->waitFrame([](const Frame& f) {
        return f.isMessage("error") || f.isMessage("probed");
    }, 5);
    ASSERT_TRUE(error) << "the probe was met with silence";
    EXPECT_EQ(error->json(), (nlohmann::json{{"t", "error"}, {"code", "probe"},
                                             {"msg", "The latency probe cannot run on this computer: GNOME does not "
                                                     "let an application put a square above the other windows."}}));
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

TEST_F(GnomeDesktop, APointerShapeChangeSendsCurimgWithTheNewShape) {
    startBridge();
    startWitness(); // the pointer is over the witness now
    bridge->send(R"({"t":"stream","on":true,"codec":"jpeg","w":640,"fps":10,"cur":true})");
    ASSERT_TRUE(bridge->waitFor("screen", 20));
    // The shape is set (again) until the pointer reporter, which starts with the stream, has seen it.
    std::string shapes;
    std::optional<Frame> shape;
    for (int i = 0; i < 20 && !shape; ++i) {
        witness->command("cursor");
        shape = bridge->waitFrame([&](const Frame& f) {
            if (!f.isMessage("curimg")) return false;
            auto j = f.json();
            shapes += " " + std::to_string(j.value("w", 0.0)) + "/" + std::to_string(j.value("hx", 0.0));
            return j.value("w", 0.0) == 24 && j.value("h", 0.0) == 24 && j.value("hx", 0.0) == 2 &&
                   j.value("hy", 0.0) == 3;
        }, 1);
    }
    ASSERT_TRUE(shape) << "no curimg with the witness's 24x24 pointer; shapes seen:" << shapes;
    EXPECT_FALSE(shape->json()["png"].get<std::string>().empty());
}

// Everything a file holds.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GnomeLoss, ALostCompositorOrSessionBusEndsAStreamingHostbridgeWith69AndOneLine) {
    if (!haveGnomeStack()) GTEST_SKIP() << "mutter, PipeWire or D-Bus is not installed";
    struct Case {
        const char* name;
        void (MutterSession::*crash)();
    };
    for (const Case& c : {Case{"mutter killed", &MutterSession::killCompositor},
                          Case{"session bus killed", &MutterSession::killBus}}) {
        SCOPED_TRACE(c.name);
        MutterSession session(1280, 800);
        ASSERT_TRUE(session.running()) << session.problem();
        char pattern[] = "/tmp/hbtest-gnome-loss-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        std::filesystem::path dir = pattern;
        struct Cleanup {
            std::filesystem::path dir;
            ~Cleanup() { std::filesystem::remove_all(dir); }
        } cleanup{dir};
        {
            BridgeProcess bridge(bridgeEnvironment(session), HOSTBRIDGE_PATH, (dir / "errors").string());
            ASSERT_TRUE(bridge.waitFor("displays", 20));
            bridge.send(R"({"t":"stream","on":true,"codec":"h264","w":640,"fps":30})");
            ASSERT_TRUE(bridge.waitFrame([](const Frame& f) { return f.type == 'V'; }, 20)) << "no picture came";

            (session.*c.crash)();
            auto status = bridge.wait(2);
            ASSERT_TRUE(status) << "hostbridge still runs 2 s after the loss";
            ASSERT_TRUE(WIFEXITED(*status)) << *status;
            EXPECT_EQ(WEXITSTATUS(*status), 69);
        }
        std::string errors = fileText(dir / "errors");
        EXPECT_TRUE(errors.rfind("hostbridge: the GNOME session went away (", 0) == 0) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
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

namespace {

// A monitor of mutter's current state: its connector, current mode and place.
struct MutterMonitor {
    std::string connector;
    int w = 0, h = 0, x = 0, y = 0;
    bool operator==(const MutterMonitor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MutterMonitor& m) {
    return out << m.connector << " " << m.w << "x" << m.h << "+" << m.x << "+" << m.y;
}

// From gdbus's text of GetCurrentState: logical monitors give the places, each
// monitor's mode marked current gives the size.
std::vector<MutterMonitor> mutterMonitors(const MutterSession& session) {
    std::string state = session.run("timeout 10 gdbus call --session -d org.gnome.Mutter.DisplayConfig "
                                    "-o /org/gnome/Mutter/DisplayConfig -m org.gnome.Mutter.DisplayConfig.GetCurrentState");
    std::vector<MutterMonitor> out;
    std::regex place(R"(\((-?\d+), (-?\d+), [\d.]+, (?:uint32 )?\d+, (?:true|false), \[\('([^']+)')");
    for (std::sregex_iterator it(state.begin(), state.end(), place), end; it != end; ++it) {
        MutterMonitor m;
        m.x = std::stoi((*it)[1]);
        m.y = std::stoi((*it)[2]);
        m.connector = (*it)[3];
        size_t at = state.find("(('" + m.connector + "'");
        size_t current = state.find("'is-current': <true>", at);
        if (at == std::string::npos || current == std::string::npos) continue;
        size_t mode = state.rfind("('", current);
        std::smatch size;
        std::string text = state.substr(mode, current - mode);
        if (std::regex_search(text, size, std::regex(R"(\('(\d+)x(\d+)@)"))) {
            m.w = std::stoi(size[1]);
            m.h = std::stoi(size[2]);
        }
        out.push_back(m);
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.x < b.x; });
    return out;
}

} // namespace

TEST_F(GnomeDesktop, ExactFitMakesAVirtualMonitorOfThatSizeBesideTheOtherAndRemovesIt) {
    startBridge();
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1195,"vh":835,"exact":true,"extend":true,"side":"left",)"
                 R"("retina":false})");
    auto fitted = bridge->waitFor("fitted", 20);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, nlohmann::json({{"t", "fitted"}, {"w", 1194}, {"h", 834}, {"pw", 1194}, {"ph", 834},
                                       {"hz", 60}, {"on", true}, {"exact", true}, {"extend", true}}));
    auto seen = mutterMonitors(*session);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], (MutterMonitor{"Meta-0", 1280, 800, 1194, 0}));
    EXPECT_EQ(seen[0].w, 1194);
    EXPECT_EQ(seen[0].h, 834);
    EXPECT_EQ(seen[0].x, 0);
    EXPECT_NE(seen[0].connector, "Meta-0");

    // Capture moves to the new monitor.
    bridge->send(R"({"t":"stream","on":true,"codec":"jpeg","w":1194,"fps":10})");
    auto screen = bridge->waitFor("screen", 20);
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1194);
    EXPECT_EQ((*screen)["h"], 834);
    bridge->send(R"({"t":"stream"})");

    bridge->send(R"({"t":"fit","aspect":0})");
    ASSERT_TRUE(bridge->waitFor("fitted", 20));
    EXPECT_EQ(mutterMonitors(*session), (std::vector<MutterMonitor>{{"Meta-0", 1280, 800, 0, 0}}));
}

namespace {

// The first JPEG picture of a stream, as RGB rows.
std::optional<std::vector<uint8_t>> screenPicture(BridgeProcess& bridge, int& w, int& h) {
    bridge.send(R"({"t":"stream","on":true,"codec":"jpeg","w":1280,"fps":5})");
    auto frame = bridge.waitFrame([](const Frame& f) { return f.type == 'J'; }, 10);
    bridge.send(R"({"t":"stream"})");
    if (!frame) return std::nullopt;
    const auto& p = frame->payload;
    size_t start = 0;
    while (start + 1 < p.size() && !(p[start] == 0xFF && p[start + 1] == 0xD8)) ++start;
    tjhandle tj = tjInitDecompress();
    int sub = 0, colours = 0;
    std::optional<std::vector<uint8_t>> out;
    if (tjDecompressHeader3(tj, p.data() + start, p.size() - start, &w, &h, &sub, &colours) == 0) {
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        if (tjDecompress2(tj, p.data() + start, p.size() - start, rgb.data(), w, 0, h, TJPF_RGB, 0) == 0)
            out = std::move(rgb);
    }
    tjDestroy(tj);
    return out;
}

} // namespace

// The portal's question is answered by clicking, through mutter's own remote-desktop
// interface (the driver hostbridge stands for the person at the computer).
TEST_F(GnomeDesktop, PortalSessionAsksTheUserThenDrivesTheDesktop) {
    if (!std::filesystem::exists("/usr/libexec/xdg-desktop-portal") ||
        !std::filesystem::exists("/usr/libexec/xdg-desktop-portal-gnome"))
        GTEST_SKIP() << "the desktop portal for GNOME is not installed";
    startBridge();
    startWitness();
    char pattern[] = "/tmp/hbtest-gnome-data-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::filesystem::path data = pattern;
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{data};

    // Clicks "Allow remote interaction" until it is on, then "Share", once the dialog shows.
    auto pixel = [&](int x, int y, auto test) {
        int w = 0, h = 0;
        auto picture = screenPicture(*bridge, w, h);
        if (!picture || w != 1280 || h != 800) return false;
        const uint8_t* p = &(*picture)[(size_t(y) * w + x) * 3];
        return bool(test(p[0], p[1], p[2]));
    };
    auto blue = [](int r, int, int b) { return b > 150 && r < 120; };
    auto consent = [&] {
        bool shown = false;
        for (int i = 0; i < 40 && !shown; ++i) {
            shown = pixel(817, 284, blue); // the Share button, beside its text
            if (!shown) usleep(250000);
        }
        if (!shown) return false;
        bool allowed = false;
        for (int i = 0; i < 5 && !allowed; ++i) {
            bridge->send(R"({"t":"moveTo","x":0.649,"y":0.591})");
            bridge->send(R"({"t":"click"})");
            usleep(500000);
            allowed = pixel(815, 472, blue); // the switch's track turns blue
        }
        if (!allowed) return false;
        bridge->send(R"({"t":"moveTo","x":0.667,"y":0.342})");
        bridge->send(R"({"t":"click"})");
        return true;
    };

    Env env = bridgeEnvironment(*session);
    env["HOSTBRIDGE_GNOME_ROUTE"] = "portal";
    env["OSTRANE_DATA"] = data.string();
    for (int run = 0; run < 2; ++run) {
        // Where the desktop gave a restore token, the second run asks nothing.
        bool remembered = run > 0 && std::filesystem::exists(data / "portal-restore-token");
        BridgeProcess portal(env, HOSTBRIDGE_PATH, (data / "errors").string());
        if (!remembered) {
            ASSERT_TRUE(consent()) << "the portal's dialog did not show (run " << run << ")";
        }
        auto list = portal.waitFor("displays", 20);
        ASSERT_TRUE(list) << "the portal session did not start (run " << run << ")";
        EXPECT_EQ((*list)["list"][0]["w"], 1280);
        EXPECT_EQ((*list)["list"][0]["h"], 800);
        // The user is told once what to allow, whether or not the desktop remembers the choice.
        EXPECT_TRUE(std::filesystem::exists(data / "portal-restore-token.told"));

        witness->seen.clear();
        portal.send(run ? R"({"t":"moveTo","x":0.75,"y":0.25})" : R"({"t":"moveTo","x":0.25,"y":0.75})");
        EXPECT_TRUE(witnessSays(run ? "motion 959 200" : "motion 320 599"));
        if (run == 0) {
            portal.closeInput();
            portal.wait(10);
            continue;
        }
        // The desktop behind the portal goes away: so does hostbridge, with one line.
        session->killCompositor();
        auto status = portal.wait(2);
        ASSERT_TRUE(status) << "hostbridge still runs 2 s after the compositor went";
        ASSERT_TRUE(WIFEXITED(*status)) << *status;
        EXPECT_EQ(WEXITSTATUS(*status), 69);
        std::string errors = fileText(data / "errors");
        EXPECT_TRUE(errors.rfind("hostbridge: the desktop session went away (", 0) == 0) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

namespace {

// Puts mutter's one monitor at `scale`, in the layout mode it was started with. Empty,
// or what went wrong.
std::string applyScale(const MutterSession& session, double scale) {
    const std::string call = "timeout 10 gdbus call --session -d org.gnome.Mutter.DisplayConfig "
                             "-o /org/gnome/Mutter/DisplayConfig -m org.gnome.Mutter.DisplayConfig.";
    std::string state = session.run(call + "GetCurrentState");
    std::smatch serial, mode;
    if (!std::regex_search(state, serial, std::regex(R"(^\(uint32 (\d+),)")) ||
        !std::regex_search(state, mode, std::regex(R"(\('([^']+)', \d+, \d+, [\d.]+, [\d.]+, \[[^\]]*\], \{[^}]*'is-current': <true>)")))
        return "no serial or current mode in: " + state;
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s %s 1 \"[(0, 0, %.2f, uint32 0, true, [('Meta-0', '%s', @a{sv} {})])]\" \"@a{sv} {}\" 2>&1",
                  (call + "ApplyMonitorsConfig").c_str(), serial[1].str().c_str(), scale, mode[1].str().c_str());
    std::string answer = session.run(text);
    return answer.find("()") == 0 ? "" : "ApplyMonitorsConfig answered: " + answer;
}

// The monitor's layout size, scale and layout mode in GetCurrentState's text.
std::string layoutOf(const MutterSession& session) {
    std::string state = session.run("timeout 10 gdbus call --session -d org.gnome.Mutter.DisplayConfig "
                                    "-o /org/gnome/Mutter/DisplayConfig -m org.gnome.Mutter.DisplayConfig.GetCurrentState");
    std::smatch logical, layout;
    std::regex_search(state, logical, std::regex(R"(\[\((-?\d+), (-?\d+), ([\d.]+),)"));
    std::regex_search(state, layout, std::regex(R"('layout-mode': <uint32 (\d)>)"));
    return "scale " + (logical.size() > 3 ? logical[3].str() : "?") + ", layout mode " +
           (layout.size() > 1 ? layout[1].str() : "?");
}

struct Spot {
    double x = 0, y = 0;
};

// The witness's pointer position from a "motion X Y" or "enter X Y" line.
std::optional<Spot> witnessPoint(const std::string& line) {
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "motion %lf %lf", &x, &y) == 2 || std::sscanf(line.c_str(), "enter %lf %lf", &x, &y) == 2)
        return Spot{x, y};
    return std::nullopt;
}

} // namespace

// Points are the desktop's own coordinates: device pixels in mutter's physical layout
// (its default), logical pixels in its logical one. Lists, "screen" and the pointer
// agree on them at every scale; pictures stay in device pixels.
TEST(GnomeScales, SizesPointerAndScreenAgreeInBothLayoutModesAtEveryScale) {
    if (!haveGnomeStack()) GTEST_SKIP() << "mutter, PipeWire or D-Bus is not installed";
    struct Case {
        bool logical;
        double scale;
    } cases[] = {{false, 1}, {false, 2}, {true, 1}, {true, 1.5}, {true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.logical ? "logical" : "physical") + " layout at scale " + std::to_string(c.scale));
        MutterSession session(1920, 1080, c.logical);
        ASSERT_TRUE(session.running()) << session.problem();
        ASSERT_EQ(applyScale(session, c.scale), "");
        ASSERT_EQ(layoutOf(session), std::string("scale ") + (c.scale == 1.5 ? "1.5" : c.scale == 2 ? "2.0" : "1.0") +
                                         ", layout mode " + (c.logical ? "1" : "2"));
        const double pointsPerPixel = c.logical ? 1 / c.scale : 1;
        const double pw = 1920 * pointsPerPixel, ph = 1080 * pointsPerPixel;
        // What a client's surface counts in: logical pixels in either mode.
        const double surfacePerPoint = c.logical ? 1 : 1 / c.scale;

        BridgeProcess bridge(bridgeEnvironment(session));
        auto list = bridge.waitFor("displays", 20);
        ASSERT_TRUE(list);
        EXPECT_EQ((*list)["list"][0]["w"], pw);
        EXPECT_EQ((*list)["list"][0]["h"], ph);

        GnomeWitness witness(session);
        ASSERT_TRUE(witness.ready()) << "the witness window did not appear or has no keyboard focus";
        // A fraction of the display lands at that fraction of the window (to a surface pixel).
        auto landsAt = [&](double fx, double fy, double seconds) {
            Spot want{fx * (pw - 1) * surfacePerPoint, fy * (ph - 1) * surfacePerPoint};
            char move[96];
            std::snprintf(move, sizeof move, R"({"t":"moveTo","x":%g,"y":%g})", fx, fy);
            bridge.send(move);
            return witness.waitFor([&](const std::string& l) {
                auto p = witnessPoint(l);
                return p && std::abs(p->x - want.x) <= 1 && std::abs(p->y - want.y) <= 1;
            }, seconds).has_value();
        };
        bool settled = false; // the window grows into place with an animation
        for (int i = 0; i < 30 && !settled; ++i) settled = landsAt(0.5, i % 2 ? 0.5 : 0.25, 0.5);
        ASSERT_TRUE(settled) << "the witness window did not settle";
        EXPECT_TRUE(landsAt(0.333, 0.222, 10)) << "the pointer did not land at a third across, a fifth down";
        EXPECT_TRUE(landsAt(0.9, 0.95, 10)) << "the pointer did not reach the bottom right";

        bridge.send(R"({"t":"stream","on":true,"codec":"jpeg","w":1920,"fps":10,"cur":true})");
        auto screen = bridge.waitFor("screen", 20);
        ASSERT_TRUE(screen);
        EXPECT_EQ((*screen)["w"], 1920);
        EXPECT_EQ((*screen)["h"], 1080);
        EXPECT_EQ((*screen)["pw"], pw);
        EXPECT_EQ((*screen)["ph"], ph);
        // Where the desktop shows the pointer comes back as the same fraction.
        bridge.send(R"({"t":"moveTo","x":0.25,"y":0.75})");
        auto cur = bridge.waitFrame([](const Frame& f) {
            if (!f.isMessage("cur")) return false;
            auto j = f.json();
            return std::abs(j.value("x", 0.0) - 0.25) < 0.01 && std::abs(j.value("y", 0.0) - 0.75) < 0.01;
        }, 10);
        EXPECT_TRUE(cur) << "no pointer report at a quarter across, three quarters down";
        bridge.closeInput();
        bridge.wait(10);
    }
}
