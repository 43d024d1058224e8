// SPDX-License-Identifier: GPL-3.0-or-later
// The fit, the virtual screen and the curtain through the built hostbridge on Xorg with
// the dummy driver: real modes, spare outputs and gamma ramps, witnessed from outside
// with xrandr, xdotool and a client of our own.
#include "support/bridge_process.h"
#include "support/x_server.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <csignal>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include <memory>
#include <regex>
#include <sstream>

namespace hbtest {
namespace {

struct Monitor {
    std::string name;
    int w = 0, h = 0, x = 0, y = 0;
    bool operator==(const Monitor&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Monitor& m) {
    return os << m.name << " " << m.w << "x" << m.h << "+" << m.x << "+" << m.y;
}

// The monitors as `xrandr --listmonitors` reports them, in its order.
std::vector<Monitor> monitors(const XServer& x) {
    std::vector<Monitor> found;
    std::istringstream lines(x.run("timeout 10 xrandr --listmonitors"));
    std::regex line(R"(^\s*\d+: \S+ (\d+)/\d+x(\d+)/\d+\+(-?\d+)\+(-?\d+)\s+(\S+))");
    std::string text;
    std::smatch m;
    while (std::getline(lines, text))
        if (std::regex_search(text, m, line))
            found.push_back({m[5], std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
    return found;
}

// The gamma ramps of every CRTC that shows something, read by a client of its own.
std::vector<std::vector<unsigned short>> gammaRamps(const std::string& display) {
    std::vector<std::vector<unsigned short>> ramps;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return ramps;
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d))) {
        for (int i = 0; i < res->ncrtc; ++i) {
            XRRCrtcInfo* info = XRRGetCrtcInfo(d, res, res->crtcs[i]);
            bool on = info && info->mode != 0;
            if (info) XRRFreeCrtcInfo(info);
            if (!on) continue;
            if (XRRCrtcGamma* g = XRRGetCrtcGamma(d, res->crtcs[i])) {
                std::vector<unsigned short> all(g->red, g->red + g->size);
                all.insert(all.end(), g->green, g->green + g->size);
                all.insert(all.end(), g->blue, g->blue + g->size);
                ramps.push_back(all);
                XRRFreeGamma(g);
            }
        }
        XRRFreeScreenResources(res);
    }
    XCloseDisplay(d);
    return ramps;
}

// A JPEG picture as grey levels.
struct Grey {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    int at(int x, int y) const { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
};

std::optional<Grey> decodeJpeg(const std::vector<uint8_t>& jpeg) {
    tjhandle tj = tjInitDecompress();
    Grey g;
    int sub = 0, space = 0;
    bool ok = tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &g.w, &g.h, &sub, &space) == 0;
    if (ok) {
        g.pixels.resize(size_t(g.w) * size_t(g.h));
        ok = tjDecompress2(tj, jpeg.data(), jpeg.size(), g.pixels.data(), g.w, 0, g.h, TJPF_GRAY, 0) == 0;
    }
    tjDestroy(tj);
    if (!ok) return std::nullopt;
    return g;
}

class FitOnX : public ::testing::Test {
protected:
    std::unique_ptr<XServer> server;
    std::unique_ptr<BridgeProcess> bridge;

    void SetUp() override {
        if (!haveProgram("Xorg") || !haveProgram("xrandr")) GTEST_SKIP() << "Xorg or xrandr is not installed";
        server = std::make_unique<XServer>(XServer::Kind::dummy, 4096, 2160);
        ASSERT_TRUE(server->running());
        server->run("timeout 10 xrandr --output DUMMY0 --mode 1920x1080 >/dev/null 2>&1");
        bridge = std::make_unique<BridgeProcess>(
            Env{{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", server->name()}, {"HELPER_NO_PROMPT", ""}});
        ASSERT_TRUE(bridge->waitFor("displays"));
    }

    // Sends a command and waits until hostbridge has handled it.
    void command(const std::string& line) {
        bridge->send(line);
        bridge->send(R"({"t":"displays"})");
        ASSERT_TRUE(bridge->waitFor("displays"));
    }

    std::string pointer() { return server->run("timeout 10 xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"); }

    // Ends the running hostbridge with `status` (closing its input for 0) and starts a
    // fresh one once the ended one's guard has given everything back.
    void nextProcess(int status = 0) {
        if (status == 0) bridge->closeInput();
        auto ended = bridge->wait(10);
        ASSERT_TRUE(ended);
        ASSERT_TRUE(WIFEXITED(*ended));
        ASSERT_EQ(WEXITSTATUS(*ended), status);
        for (int i = 0; i < 50 && server->run("timeout 10 xrandr --verbose | grep -c HALVEK_VIRTUAL") != "0\n"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bridge = std::make_unique<BridgeProcess>(
            Env{{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", server->name()}, {"HELPER_NO_PROMPT", ""}});
        auto list = bridge->waitFor("displays");
        ASSERT_TRUE(list);
        // Outputs without a mode are no displays.
        EXPECT_EQ(*list, nlohmann::json::parse(R"({"t":"displays","list":[)"
                                               R"({"id":)" + std::to_string((*list)["list"][0]["id"].get<int>()) +
                                               R"(,"name":"DUMMY0","w":1920,"h":1080,"main":true}]})"));
    }

    // A mirrored exact fit; true when the virtual display was made.
    bool mirroredExactFit(int w, int h) {
        bridge->send(R"({"t":"fit","aspect":1.43,"vw":)" + std::to_string(w) + R"(,"vh":)" + std::to_string(h) +
                     R"(,"exact":true,"retina":false})");
        auto fitted = bridge->waitFor("fitted", 8);
        return fitted && (*fitted)["exact"] == true && (*fitted)["w"] == w;
    }
};

TEST_F(FitOnX, ClosestFitSwitchesTheModeAndPutsTheUsersModeBack) {
    bridge->send(R"({"t":"fit","aspect":1.6,"width":1280,"pixels":1280})");
    auto fitted = bridge->waitFor("fitted");
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, nlohmann::json({{"t", "fitted"}, {"w", 1280}, {"h", 800}, {"pw", 1280}, {"ph", 800},
                                       {"hz", 60}, {"on", true}, {"exact", false}}));
    EXPECT_EQ(monitors(*server), (std::vector<Monitor>{{"DUMMY0", 1280, 800, 0, 0}}));

    bridge->send(R"({"t":"fit","aspect":0})");
    fitted = bridge->waitFor("fitted");
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["w"], 1920);
    EXPECT_EQ((*fitted)["h"], 1080);
    EXPECT_EQ((*fitted)["on"], false);
    EXPECT_EQ(monitors(*server), (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}}));
}

TEST_F(FitOnX, ExactFitMakesAnExtraDisplayLeftOfTheHomeDisplayAndRemovesIt) {
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1195,"vh":835,"exact":true,"extend":true,"side":"left",)"
                 R"("retina":false})");
    auto fitted = bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, nlohmann::json({{"t", "fitted"}, {"w", 1194}, {"h", 834}, {"pw", 1194}, {"ph", 834},
                                       {"hz", 60}, {"on", true}, {"exact", true}, {"extend", true}}));
    // The list that follows leaves the virtual display out.
    auto list = bridge->waitFor("displays");
    ASSERT_TRUE(list);
    ASSERT_EQ((*list)["list"].size(), 1u);

    auto seen = monitors(*server);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Monitor{"DUMMY0", 1920, 1080, 1194, 0}));
    EXPECT_EQ(seen[1].w, 1194);
    EXPECT_EQ(seen[1].h, 834);
    EXPECT_EQ(seen[1].x, 0);
    EXPECT_EQ(seen[1].y, 0);
    EXPECT_NE(seen[1].name, "DUMMY0");

    // Capture moves to the new display.
    bridge->send(R"({"t":"stream","on":true,"codec":"jpeg","w":1194,"fps":10})");
    auto screen = bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1194);
    EXPECT_EQ((*screen)["h"], 834);
    auto jpeg = bridge->waitFrame([](const Frame& f) { return f.type == 'J'; });
    ASSERT_TRUE(jpeg);
    auto picture = decodeJpeg(jpeg->payload);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w, 1194);
    EXPECT_EQ(picture->h, 834);
    bridge->send(R"({"t":"stream"})");

    // Absolute moves act on the new display.
    command(R"({"t":"moveTo","x":1,"y":1})");
    EXPECT_EQ(pointer(), "X=1193 Y=833 ");
    command(R"({"t":"moveTo","x":0,"y":0})");
    EXPECT_EQ(pointer(), "X=0 Y=0 ");

    bridge->send(R"({"t":"fit","aspect":0})");
    fitted = bridge->waitFor("fitted");
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["exact"], false);
    EXPECT_EQ((*fitted)["w"], 1920);
    EXPECT_EQ(monitors(*server), (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}}));

    // A second virtual display needs a fresh process.
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1024,"vh":768,"exact":true,"extend":true})");
    auto status = bridge->wait(5);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 75);
}

TEST_F(FitOnX, HighDensityExactFitIsMadeInPointsOnXAndStaysClearOfTheHomeDisplay) {
    // X outputs have no scale: twice the pixels would show every window at half size.
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1194,"vh":834,"exact":true,"extend":true,"side":"above"})");
    auto fitted = bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["w"], 1194);
    EXPECT_EQ((*fitted)["pw"], 1194);
    EXPECT_EQ((*fitted)["ph"], 834);
    auto seen = monitors(*server);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Monitor{"DUMMY0", 1920, 1080, 0, 834}));
    EXPECT_EQ(std::make_tuple(seen[1].w, seen[1].h, seen[1].x, seen[1].y), std::make_tuple(1194, 834, 0, 0));
}

TEST_F(FitOnX, ExactFitWithoutExtendingIsMirroredOnTheHomeDisplay) {
    // A stream that runs already moves to the new display.
    bridge->send(R"({"t":"stream","on":true,"codec":"jpeg","w":1920,"fps":10})");
    auto screen = bridge->waitFor("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["w"], 1920);
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1194,"vh":834,"exact":true,"retina":false})");
    auto fitted = bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["exact"], true);
    EXPECT_EQ((*fitted)["extend"], false);
    // The display list and the restarted capture's "screen" follow, in either order.
    std::optional<nlohmann::json> list;
    screen.reset();
    while (!list || !screen) {
        auto f = bridge->waitFrame([](const Frame& f) { return f.isMessage("displays") || f.isMessage("screen"); });
        ASSERT_TRUE(f);
        (f->isMessage("screen") ? screen : list) = f->json();
    }
    EXPECT_EQ((*screen)["w"], 1194);
    EXPECT_EQ((*screen)["h"], 834);
    bridge->send(R"({"t":"stream"})");
    ASSERT_EQ((*list)["list"].size(), 1u);
    EXPECT_EQ((*list)["list"][0]["main"], true); // mirrors the virtual display, which is main
    auto seen = monitors(*server);
    ASSERT_EQ(seen.size(), 2u);
    for (auto& m : seen) EXPECT_EQ(std::make_pair(m.x, m.y), std::make_pair(0, 0)) << m;

    command(R"({"t":"moveTo","x":1,"y":1})");
    EXPECT_EQ(pointer(), "X=1193 Y=833 ");
}

TEST_F(FitOnX, OneScreenMirrorsEveryOutputAndAnUndoneMirrorIsRepaired) {
    server->run("timeout 10 xrandr --addmode DUMMY1 1280x800");
    server->run("timeout 10 xrandr --output DUMMY1 --mode 1280x800 --right-of DUMMY0");
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1194,"vh":834,"exact":true,"one":true,"retina":false})");
    auto fitted = bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    ASSERT_EQ((*fitted)["exact"], true);
    auto seen = monitors(*server);
    ASSERT_EQ(seen.size(), 3u) << server->run("timeout 10 xrandr --listmonitors; timeout 10 xrandr | grep -v '^ '");
    for (auto& m : seen) EXPECT_EQ(std::make_pair(m.x, m.y), std::make_pair(0, 0)) << m;

    // Someone moves the home display away: about a second later the mirror is back.
    server->run("timeout 10 xrandr --output DUMMY0 --pos 1194x0");
    Monitor home;
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (auto& m : monitors(*server))
            if (m.name == "DUMMY0") home = m;
        if (home.x == 0) break;
    }
    EXPECT_EQ(home, (Monitor{"DUMMY0", 1920, 1080, 0, 0}));

    // Taking the virtual display away puts both outputs back where they were.
    bridge->send(R"({"t":"fit","aspect":0})");
    ASSERT_TRUE(bridge->waitFor("fitted"));
    EXPECT_EQ(monitors(*server),
              (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}, {"DUMMY1", 1280, 800, 1920, 0}}));
}

TEST_F(FitOnX, EveryLaterProcessCanMakeAnExactScreenAgainAndNothingPilesUp) {
    ASSERT_TRUE(mirroredExactFit(1194, 834));
    ASSERT_NO_FATAL_FAILURE(nextProcess());
    EXPECT_TRUE(mirroredExactFit(1194, 834)) << "after a process that made one ended normally";

    // A second one in the same process ends it with 75; the next process can make one.
    bridge->send(R"({"t":"fit","aspect":0})");
    ASSERT_TRUE(bridge->waitFor("fitted"));
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1024,"vh":768,"exact":true,"retina":false})");
    ASSERT_NO_FATAL_FAILURE(nextProcess(75));
    EXPECT_TRUE(mirroredExactFit(1024, 768)) << "after a process ended with 75";

    // An output switched on and off again by hand stays "connected" without a mode.
    ASSERT_NO_FATAL_FAILURE(nextProcess());
    server->run("timeout 10 xrandr --addmode DUMMY5 1280x800");
    server->run("timeout 10 xrandr --output DUMMY5 --mode 1280x800 --right-of DUMMY0");
    server->run("timeout 10 xrandr --output DUMMY5 --off");
    ASSERT_EQ(server->run("timeout 10 xrandr | grep -c '^DUMMY5 connected'"), "1\n");
    ASSERT_NO_FATAL_FAILURE(nextProcess());
    EXPECT_TRUE(mirroredExactFit(1194, 834)) << "after an output was switched on and off by hand";
    auto list = bridge->waitFor("displays");
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["list"].size(), 1u) << *list;

    // Four virtual displays made, one output used for them all: DUMMY0, DUMMY5 and that one.
    ASSERT_NO_FATAL_FAILURE(nextProcess());
    EXPECT_EQ(server->run("timeout 10 xrandr | grep -c ' connected'"), "3\n") << server->run("timeout 10 xrandr");
    EXPECT_EQ(monitors(*server), (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}}));
}

TEST_F(FitOnX, AnExtraScreenThatCannotBeMadeChangesNothingAndAPhoneGetsItsPoints) {
    // Too tall at every size of its shape.
    bridge->send(R"({"t":"fit","aspect":0.02,"width":100,"pixels":100,"vw":100,"vh":5000,"exact":true,)"
                 R"("extend":true,"retina":false})");
    bridge->send(R"({"t":"displays"})");
    auto answer = bridge->waitFrame([](const Frame& f) { return f.isMessage("error") || f.isMessage("fitted"); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->json()["code"], "virtual");
    EXPECT_NE(answer->json()["msg"].get<std::string>().find("The displays stay as they are."), std::string::npos);
    auto next = bridge->waitFrame([](const Frame& f) { return f.isMessage("fitted") || f.isMessage("displays"); });
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isMessage("displays")) << "a closest fit followed";
    EXPECT_EQ(monitors(*server), (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}}));

    // A phone of 376 x 668 points at 2x: its 752 x 1336 pixels would show everything at
    // half size on an X screen, which has no scale; it gets its points.
    bridge->send(R"({"t":"fit","aspect":0.56287425,"width":376,"pixels":752,"vw":376,"vh":668,"exact":true,)"
                 R"("extend":true,"retina":true})");
    auto fitted = bridge->waitFor("fitted", 8);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, nlohmann::json({{"t", "fitted"}, {"w", 376}, {"h", 668}, {"pw", 376}, {"ph", 668},
                                       {"hz", 60}, {"on", true}, {"exact", true}, {"extend", true}}));
    auto seen = monitors(*server);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Monitor{"DUMMY0", 1920, 1080, 0, 0}));
    EXPECT_EQ(std::make_tuple(seen[1].w, seen[1].h, seen[1].x, seen[1].y), std::make_tuple(376, 668, 1920, 0));
}

TEST_F(FitOnX, CurtainZeroesTheGammaRampsAndPutsThemBackExactly) {
    server->run("timeout 10 xrandr --output DUMMY0 --gamma 0.8:0.9:1.1 >/dev/null 2>&1");
    auto before = gammaRamps(server->name());
    ASSERT_EQ(before.size(), 1u);
    ASSERT_FALSE(before[0].empty());

    command(R"({"t":"curtain","on":true})");
    auto dark = gammaRamps(server->name());
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_EQ(dark[0], std::vector<unsigned short>(before[0].size(), 0));

    command(R"({"t":"curtain","on":false})");
    EXPECT_EQ(gammaRamps(server->name()), before);
}

TEST_F(FitOnX, WindowsOnAnExtraScreenComeOntoTheMainOneWhenItGoes) {
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1194,"vh":834,"exact":true,"extend":true,"retina":false})");
    ASSERT_TRUE(bridge->waitFor("fitted", 8));
    ASSERT_EQ(monitors(*server).size(), 2u);
    // A client of our own with a window wholly on the extra screen and one half across.
    Display* d = XOpenDisplay(server->name().c_str());
    ASSERT_NE(d, nullptr);
    auto window = [&](int x, int y) {
        XSetWindowAttributes a{};
        a.background_pixel = WhitePixel(d, DefaultScreen(d));
        Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, 400, 300, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel, &a);
        XMapWindow(d, w);
        return w;
    };
    Window onExtra = window(2300, 100);
    Window across = window(1831, 500);
    XSync(d, False);

    bridge->send(R"({"t":"fit","aspect":0})");
    ASSERT_TRUE(bridge->waitFor("fitted", 8));
    EXPECT_EQ(monitors(*server), (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}}));
    auto where = [&](Window w) {
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        return std::make_pair(a.x, a.y);
    };
    // Wholly on the main screen, as near to where they were as that allows.
    EXPECT_EQ(where(onExtra), std::make_pair(1520, 100));
    EXPECT_EQ(where(across), std::make_pair(1520, 500));
    XCloseDisplay(d);
}

TEST_F(FitOnX, EverythingChangedIsPutBackWhenTheProcessDies) {
    auto before = gammaRamps(server->name());
    bridge->send(R"({"t":"fit","aspect":1.6,"width":1280,"pixels":1280})");
    ASSERT_TRUE(bridge->waitFor("fitted"));
    bridge->send(R"({"t":"fit","aspect":1.43,"vw":1194,"vh":834,"exact":true,"extend":true,"retina":false})");
    ASSERT_TRUE(bridge->waitFor("fitted", 8));
    command(R"({"t":"curtain","on":true})");
    ASSERT_EQ(monitors(*server).size(), 2u);

    // Killed outright: nothing of its own runs, yet the displays come back.
    bridge->signal(SIGKILL);
    ASSERT_TRUE(bridge->wait(5));
    std::vector<Monitor> seen;
    for (int i = 0; i < 50; ++i) {
        seen = monitors(*server);
        if (seen.size() == 1 && gammaRamps(server->name()) == before) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(seen, (std::vector<Monitor>{{"DUMMY0", 1920, 1080, 0, 0}}));
    EXPECT_EQ(gammaRamps(server->name()), before);
    EXPECT_EQ(server->run("timeout 10 xrandr --verbose | grep -c HALVEK_VIRTUAL"), "0\n");
    EXPECT_EQ(server->run("timeout 10 xrandr | grep -c halvek-"), "0\n");
}

TEST_F(FitOnX, CaptureKeepsSeeingTheDesktopBehindTheCurtain) {
    server->run("timeout 10 xsetroot -solid '#101010'");
    bridge->send(R"({"t":"stream","on":true,"codec":"jpeg","w":960,"fps":10})");
    ASSERT_TRUE(bridge->waitFor("screen"));
    auto first = bridge->waitFrame([](const Frame& f) { return f.type == 'J'; });
    ASSERT_TRUE(first);
    command(R"({"t":"curtain","on":true})");
    for (auto& ramp : gammaRamps(server->name()))
        EXPECT_EQ(ramp, std::vector<unsigned short>(ramp.size(), 0));

    // What is drawn now still reaches the stream, untouched by the black-out.
    server->run("timeout 10 xsetroot -solid '#f0f0f0'");
    std::optional<Grey> bright;
    for (int i = 0; i < 50 && !bright; ++i) {
        auto jpeg = bridge->waitFrame([](const Frame& f) { return f.type == 'J'; }, 5);
        ASSERT_TRUE(jpeg);
        auto picture = decodeJpeg(jpeg->payload);
        ASSERT_TRUE(picture);
        if (picture->at(480, 270) > 200) bright = picture;
    }
    ASSERT_TRUE(bright) << "no picture of the light desktop arrived";
    EXPECT_EQ(bright->w, 960);
    command(R"({"t":"curtain","on":false})");
}

} // namespace
} // namespace hbtest

namespace hbtest {
namespace {

TEST(FitOnXvfb, WithoutASpareOutputAMirroredExactFitFallsBackAndAnExtraScreenChangesNothing) {
    if (!haveProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer server(XServer::Kind::xvfb, 1280, 800);
    ASSERT_TRUE(server.running());
    BridgeProcess bridge(Env{{"HOSTBRIDGE_BACKEND", "x11"}, {"DISPLAY", server.name()}, {"HELPER_NO_PROMPT", ""}});
    ASSERT_TRUE(bridge.waitFor("displays"));
    bridge.send(R"({"t":"fit","aspect":1.6,"vw":1280,"vh":800,"exact":true})");
    auto error = bridge.waitFor("error");
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["code"], "virtual");
    auto fitted = bridge.waitFor("fitted");
    ASSERT_TRUE(fitted);
    EXPECT_EQ((*fitted)["exact"], false);
    EXPECT_EQ((*fitted)["w"], 1280);
    EXPECT_EQ((*fitted)["h"], 800);

    bridge.send(R"({"t":"fit","aspect":1.6,"vw":1280,"vh":800,"exact":true,"extend":true})");
    bridge.send(R"({"t":"displays"})");
    error = bridge.waitFor("error");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, nlohmann::json({{"t", "error"}, {"code", "virtual"},
                                      {"msg", "This computer could not make an extra screen. The displays stay as "
                                              "they are."}}));
    // Still answering, and no closest fit came first: the process did not end.
    auto next = bridge.waitFrame([](const Frame& f) { return f.isMessage("fitted") || f.isMessage("displays"); });
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isMessage("displays"));
}

} // namespace
} // namespace hbtest
