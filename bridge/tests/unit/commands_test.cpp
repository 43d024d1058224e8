// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/commands.h"
#include "runtime/manual_loop.h"
#include "support/recording_operations.h"

#include <gtest/gtest.h>

using Json = nlohmann::json;
using hbtest::RecordingOperations;

namespace {

struct CommandsFixture : ::testing::Test {
    hb::ManualLoop loop;
    RecordingOperations ops;
    hb::SharedState state;
    hb::Commands commands{ops.all(), state, loop.main()};

    std::string run(const std::string& line) {
        ops.calls.clear();
        commands.handle(Json::parse(line));
        return ops.joined();
    }
};

struct Case {
    const char* command;
    const char* calls;
};

TEST_F(CommandsFixture, EachCommandReachesItsOperationWithConvertedMembers) {
    const Case cases[] = {
        // pointer: relative moves are limited to 100000 and kept on a display
        {R"({"t":"move","dx":5,"dy":-3,"q":7,"o":2})", "moveMouse(105,97 d=5,-3); seq(7,2); report(105,97,force)"},
        {R"({"t":"move","dx":1e9})", "moveMouse(1919,100 d=100000,0); seq(0,0); report(1919,100,force)"},
        {R"({"t":"move","dx":true,"q":1e300,"o":-1e300})",
         "moveMouse(101,100 d=1,0); seq(9007199254740992,-9007199254740992); report(101,100,force)"},
        {R"({"t":"moveTo","x":1,"y":1,"q":3})", "moveMouse(1919,1079 d=0,0); seq(3,0); report(1919,1079,force)"},
        {R"({"t":"moveTo","x":-3,"y":0.5})", "moveMouse(0,539.5 d=0,0); seq(0,0); report(0,539.5,force)"},
        {R"({"t":"down","n":1,"mods":["cmd"]})", "mouseButton(left,down,single,[cmd])"},
        {R"({"t":"down","b":"right","n":2})", "mouseButton(right,down,[])"},
        {R"({"t":"down","mods":[1,"cmd"]})", "mouseButton(left,down,[])"},
        {R"({"t":"down","mods":3})", "mouseButton(left,down,[])"},
        {R"({"t":"up","b":"right","mods":["cmd"]})", "mouseButton(right,up,[]); focus.afterClick"},
        {R"({"t":"click","b":7,"mods":["alt"]})",
         "mouseButton(left,down,[alt]); mouseButton(left,up,[]); focus.afterClick"},
        {R"({"t":"scroll","dx":-2e6,"dy":4,"p":70000,"m":-1})", "scroll(-100000,4 p=65535 m=0)"},
        {R"({"t":"scroll"})", "scroll(0,0 p=0 m=0)"},
        {R"({"t":"gesture","k":"zoom","v":3,"p":2})", "magnify(0.5 p=2)"},
        {R"({"t":"gesture","k":"rotate","v":-90})", "rotate(-45 p=0)"},
        {R"({"t":"gesture","k":"smartzoom"})", "smartZoom"},
        {R"({"t":"gesture","k":"swipe","v":1})", ""},
        {R"({"t":"gesture"})", ""},
        {R"({"t":"dock","k":"desktop"})", "dock(desktop)"},
        {R"({"t":"dock"})", "dock()"},
        // keyboard
        {R"({"t":"text","s":"héllo"})", "type.text(héllo)"},
        {R"({"t":"text","s":""})", ""},
        {R"({"t":"key","k":"a","n":0})", "type.key(a,[],n=1)"},
        {R"({"t":"key","k":"a","n":500,"mods":["shift"]})", "type.key(a,[shift],n=200)"},
        {R"({"t":"key","k":"return"})", "type.key(return,[],n=1)"},
        {R"({"t":"untype","s":"x"})", "type.drop"},
        {R"({"t":"media","k":"play"})", "media(play)"},
        // probe
        {R"({"t":"probe","hide":true,"white":true})", "probe.hide"},
        {R"({"t":"probe","white":1})", "probeClock.asked(white); probe.flip(white)"},
        {R"({"t":"probe","hide":2})", "probeClock.asked(black); probe.flip(black)"},
        // stream
        {R"({"t":"stream","on":1,"codec":"h264","w":1280,"fps":60,"cur":true})", "stream.start(w=1280 fps=60 h264 cur)"},
        {R"({"t":"stream","on":true,"codec":"jpeg","w":-5,"fps":5000})", "stream.start(w=0 fps=1000 jpeg)"},
        {R"({"t":"stream","on":true,"codec":"h265"})", "stream.start(w=0 fps=0 h264)"},
        {R"({"t":"stream"})", "stream.stop(forget)"},
        {R"({"t":"stream","on":2})", "stream.stop(forget)"},
        {R"({"t":"keyframe"})", "stream.keyframe"},
        {R"({"t":"bitrate"})", "stream.bitrate(500000)"},
        {R"({"t":"bitrate","bps":5e9})", "stream.bitrate(1000000000)"},
        {R"({"t":"bitrate","bps":2500000.7})", "stream.bitrate(2500000)"},
        // displays and fit
        {R"({"t":"displays"})", "emitDisplays"},
        {R"({"t":"fit","aspect":1.5,"vw":1365,"vh":1024,"exact":true})", "fit.exact(1364x1024 side=right retina)"},
        {R"({"t":"fit","aspect":1.5,"vw":1195,"vh":835,"exact":1,"extend":true,"one":true,"side":"left","retina":false})",
         "fit.exact(1194x834 extend side=left)"},
        {R"({"t":"fit","aspect":1.5,"vw":1194,"vh":834,"exact":true,"one":true})",
         "fit.exact(1194x834 side=right one retina)"},
        // the device's own density, whole, from 2 to 4
        {R"({"t":"fit","aspect":0.46,"vw":390,"vh":844,"exact":true,"extend":true,"scale":3})",
         "fit.exact(390x844 extend side=right retina x3)"},
        {R"({"t":"fit","aspect":0.46,"vw":412,"vh":915,"exact":true,"scale":2.625})", "fit.exact(412x914 side=right retina x3)"},
        {R"({"t":"fit","aspect":0.46,"vw":412,"vh":915,"exact":true,"scale":1.75})", "fit.exact(412x914 side=right retina)"},
        {R"({"t":"fit","aspect":0.46,"vw":412,"vh":915,"exact":true,"scale":9})", "fit.exact(412x914 side=right retina x4)"},
        {R"({"t":"fit","aspect":1.5,"vw":1,"vh":834,"exact":true,"width":6,"pixels":2})",
         "fit.closest(aspect=1.5 width=6 pixels=2)"},
        {R"({"t":"fit","aspect":0})", "fit.closest(aspect=0 width=0 pixels=0)"},
        {R"({"t":"fit","aspect":1.3,"vw":800,"vh":600})", "fit.closest(aspect=1.3 width=0 pixels=0)"},
        {R"({"t":"curtain","on":true})", "applyCurtain"},
        // services
        {R"({"t":"clipwatch","on":1})", "watch(on)"},
        {R"({"t":"clipwatch"})", "watch(off)"},
        {R"({"t":"clip","s":"copied"})", "clip.write(copied)"},
        {R"({"t":"clip"})", "clip.write()"},
        {R"({"t":"focuswatch","on":true})", "watch(on)"},
        {R"({"t":"audio","on":true})", "audio(on)"},
        {R"({"t":"audio","on":"yes"})", "audio(off)"},
        {R"({"t":"apps","px":10,"have":["a","b","a"]})", "listApps([a,b],px=64)"},
        {R"({"t":"apps","px":0})", "listApps([],px=0)"},
        {R"({"t":"allapps","px":64,"have":["a"]})", "listInstalled([a],px=64)"},
        {R"({"t":"apps","px":0.5})", "listApps([],px=0)"},
        {R"({"t":"apps","px":1000,"have":["a",2]})", "listApps([],px=256)"},
        {R"({"t":"apps","px":100})", "listApps([],px=100)"},
        {R"({"t":"open","id":"org.gnome.Nautilus.desktop"})", "open(org.gnome.Nautilus.desktop)"},
        {R"({"t":"hide","id":"x"})", "hide(x)"},
        // ignored
        {R"({"t":"Move","dx":1})", ""},
        {R"({"t":5})", ""},
        {R"({"dx":1})", ""},
        {R"({"t":"nonsense"})", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.command), c.calls) << c.command;
}

TEST_F(CommandsFixture, StreamSetsTheViewedDisplayAndTheCodecWish) {
    run(R"({"t":"stream","on":true,"codec":"h265","d":7})");
    EXPECT_EQ(state.viewDisplay, 7u);
    EXPECT_TRUE(state.wantHEVC);
    run(R"({"t":"stream","on":true,"codec":"jpeg","d":-4})");
    EXPECT_EQ(state.viewDisplay, 0u);
    EXPECT_FALSE(state.wantHEVC);
    run(R"({"t":"stream","on":true,"d":5e10})");
    EXPECT_EQ(state.viewDisplay, 4294967295u);
    state.viewDisplay = 3;
    run(R"({"t":"stream"})");
    EXPECT_EQ(state.viewDisplay, 3u); // stopping leaves the choice alone
}

TEST_F(CommandsFixture, FitChangesTheViewedDisplayOnlyWhenDIsPresent) {
    state.viewDisplay = 9;
    run(R"({"t":"fit","aspect":0})");
    EXPECT_EQ(state.viewDisplay, 9u);
    run(R"({"t":"fit","aspect":0,"d":"two"})"); // present but not a number: 0
    EXPECT_EQ(state.viewDisplay, 0u);
    run(R"({"t":"fit","aspect":0,"d":4})");
    EXPECT_EQ(state.viewDisplay, 4u);
}

TEST_F(CommandsFixture, TuneStoresBothValuesAndRetunesOnlyWhenRefsChange) {
    EXPECT_EQ(run(R"({"t":"tune","refs":3,"nudge":9})"), "stream.retune");
    EXPECT_EQ(state.tuneRefs, 3);
    EXPECT_EQ(state.tuneNudge, 4);
    EXPECT_EQ(run(R"({"t":"tune","refs":3,"nudge":1})"), "");
    EXPECT_EQ(state.tuneNudge, 1);
    EXPECT_EQ(run(R"({"t":"tune","refs":40})"), "stream.retune");
    EXPECT_EQ(state.tuneRefs, 16);
    EXPECT_EQ(state.tuneNudge, 0);
}

TEST_F(CommandsFixture, CurtainStoresItsWishBeforeApplying) {
    run(R"({"t":"curtain","on":1})");
    EXPECT_TRUE(state.curtainOn);
    run(R"({"t":"curtain"})");
    EXPECT_FALSE(state.curtainOn);
}

TEST_F(CommandsFixture, QuitListsTheApplicationsAgainAfterEightTenthsOfASecond) {
    EXPECT_EQ(run(R"({"t":"quit","id":"nothing.running"})"), "quit(nothing.running)");
    ops.calls.clear();
    loop.advance(0.79);
    EXPECT_TRUE(ops.calls.empty());
    loop.advance(0.02);
    EXPECT_EQ(ops.joined(), "listApps([*],px=0)");
}

} // namespace
