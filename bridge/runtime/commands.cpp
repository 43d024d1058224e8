// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/commands.h"

#include "runtime/command_values.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace hb {

using namespace command;

// Dispatches on the string member "t". A missing or unknown type is ignored, and members that are
// missing or of the wrong type fall back to their defaults.
void Commands::handle(const nlohmann::json& c) {
    if (!c.is_object()) return;
    auto it = c.find("t");
    if (it == c.end() || !it->is_string()) return;
    const std::string& t = it->get_ref<const std::string&>();

    if (t == "move") {
        move(c);
    } else if (t == "moveTo") {
        moveTo(c);
    } else if (t == "down") {
        // Only an n of exactly 1 sets the third argument; a missing n is 0, so it is false.
        auto n = number(c, "n").value_or(0);
        ops_.pointer.mouseButton(string(c, "b", "left"), true, n == 1, stringList(c, "mods"));
    } else if (t == "up") {
        // A release carries no modifiers; the focus watcher hears about it after the button is up.
        ops_.pointer.mouseButton(string(c, "b", "left"), false, false, {});
        ops_.focus.afterClick();
    } else if (t == "click") {
        std::string b = string(c, "b", "left");
        // A click presses and releases the same button, with the modifiers on the press only.
        ops_.pointer.mouseButton(b, true, false, stringList(c, "mods"));
        ops_.pointer.mouseButton(b, false, false, {});
        ops_.focus.afterClick();
    } else if (t == "scroll") {
        ops_.pointer.scroll(numberIn(c, "dx", -farthest, farthest), numberIn(c, "dy", -farthest, farthest),
                            int(integerIn(c, "p", 0, 65535, 0)), int(integerIn(c, "m", 0, 65535, 0)));
    } else if (t == "gesture") {
        int phase = int(integerIn(c, "p", 0, 65535, 0));
        auto kind = string(c, "k");
        double v = number(c, "v").value_or(0);
        // Zoom is limited to ±0.5 and rotation to ±45; any other kind is ignored, and smartzoom
        // takes no value or phase.
        if (kind == "zoom") ops_.pointer.magnify(std::clamp(v, -0.5, 0.5), phase);
        else if (kind == "rotate") ops_.pointer.rotate(std::clamp(v, -45.0, 45.0), phase);
        else if (kind == "smartzoom") ops_.pointer.smartZoom();
    } else if (t == "dock") {
        ops_.pointer.dock(string(c, "k", ""));
    } else if (t == "probe") {
        if (boolean(c, "hide", false)) {
            ops_.probe.hide();
        } else {
            bool white = boolean(c, "white", false);
            // asked is reported before the flip, both with the same colour.
            ops_.probe.asked(white);
            ops_.probe.flip(white);
        }
    } else if (t == "tune") {
        int refs = int(integerIn(c, "refs", 0, 16, 0));
        state_.tuneNudge = int(integerIn(c, "nudge", 0, 4, 0));
        // Only a change in refs triggers a retune; nudge is stored every time without one.
        bool changed = refs != state_.tuneRefs;
        state_.tuneRefs = refs;
        if (changed) ops_.stream.retune();
    } else if (t == "text") {
        std::string s = string(c, "s", "");
        if (!s.empty()) ops_.keyboard.typeInTurn(Typing::text(std::move(s)));
    } else if (t == "key") {
        ops_.keyboard.typeInTurn(
            Typing::key(string(c, "k", ""), stringList(c, "mods"), int(integerIn(c, "n", 1, 200, 1))));
    } else if (t == "untype") {
        ops_.keyboard.dropTyping();
    } else if (t == "media") {
        ops_.keyboard.media(string(c, "k", ""));
    } else if (t == "stream") {
        stream(c);
    } else if (t == "displays") {
        ops_.displays.emitDisplays();
    } else if (t == "clipwatch") {
        ops_.clipboard.watch(boolean(c, "on", false));
    } else if (t == "clip") {
        ops_.clipboard.write(string(c, "s", ""));
    } else if (t == "focuswatch") {
        ops_.focus.watch(boolean(c, "on", false));
    } else if (t == "fit") {
        fit(c);
    } else if (t == "curtain") {
        state_.curtainOn = boolean(c, "on", false);
        ops_.fitting.applyCurtain();
    } else if (t == "audio") {
        ops_.audio.setOpus(boolean(c, "opus", false));
        ops_.audio.set(boolean(c, "on", false));
    } else if (t == "keyframe") {
        ops_.stream.requestKeyframe();
    } else if (t == "bitrate") {
        // The rate defaults to, and is at least, 500000 bps, with 1000000000 as the ceiling.
        ops_.stream.setBitrate(integerIn(c, "bps", 500000, 1000000000, 500000));
    } else if (t == "apps" || t == "allapps") {
        int64_t px = integerIn(c, "px", 0, 100000, 0);
        // A px below 1 means no icons (size 0); other values are limited to 64–256, so 32 gives 64
        // and 300 gives 256.
        int size = px < 1 ? 0 : int(std::clamp<int64_t>(px, 64, 256));
        auto have = stringList(c, "have");
        std::set<std::string> held(have.begin(), have.end());
        if (t == "apps") ops_.apps.listApps(held, size);
        else ops_.apps.listInstalled(held, size);
    } else if (t == "open") {
        ops_.apps.openApp(string(c, "id", ""));
    } else if (t == "quit") {
        ops_.apps.quitApp(string(c, "id", ""));
        AppControl& apps = ops_.apps;
        // Relists the running applications 0.8 s later with held set {"*"} and size 0. The lambda
        // holds apps by reference, so that AppControl must outlive the delay.
        main_.after(0.8, [&apps] { apps.listApps({"*"}, 0); });
    } else if (t == "hide") {
        ops_.apps.hideApp(string(c, "id", ""));
    }
}

void Commands::reportPointer(const nlohmann::json& c, Point target) {
    // The sequence numbers q and o default to 0 and are limited to ±2^53.
    ops_.reports.setSequence(integerIn(c, "q", -counted, counted, 0), integerIn(c, "o", -counted, counted, 0));
    ops_.reports.report(target, true);
}

void Commands::move(const nlohmann::json& c) {
    Point p = ops_.pointer.pointerNow();
    double dx = numberIn(c, "dx", -farthest, farthest);
    double dy = numberIn(c, "dy", -farthest, farthest);
    Point target = ops_.pointer.clamp({p.x + dx, p.y + dy}, p);
    ops_.pointer.moveMouse(target, dx, dy);
    reportPointer(c, target);
}

void Commands::moveTo(const nlohmann::json& c) {
    Rect r = ops_.displays.targetBounds();
    double x = numberIn(c, "x", 0, 1);
    double y = numberIn(c, "y", 0, 1);
    // Fractions 0–1 map onto pixel positions, with width-1 so that 1 lands on the last pixel: for
    // minX 0 and width 1920, x=1 gives 1919 and x=0.5 gives 959.5.
    Point target{r.minX() + x * (r.width - 1), r.minY() + y * (r.height - 1)};
    ops_.pointer.moveMouse(target, 0, 0);
    reportPointer(c, target);
}

void Commands::stream(const nlohmann::json& c) {
    // A missing, false or non-boolean "on" stops the stream.
    if (boolean(c, "on") != true) {
        ops_.stream.stop(true);
        return;
    }
    state_.viewDisplay = DisplayID(integerIn(c, "d", 0, 4294967295LL, 0));
    auto codec = string(c, "codec");
    // HEVC is wanted only for "h265"; args.h264 is set for "h264" or "h265", and any other or
    // absent codec clears both.
    state_.wantHEVC = codec == "h265";
    // Receivers that cannot take High (WebRTC in some browsers) ask for less.
    auto profile = string(c, "profile").value_or("high");
    // Any profile other than "main" or "baseline", including a missing one, gives High.
    state_.h264Profile = profile == "main"       ? H264Profile::main
                         : profile == "baseline" ? H264Profile::constrainedBaseline
                                                 : H264Profile::high;
    StreamArgs args;
    args.maxWidth = int(integerIn(c, "w", 0, 100000, 0));
    args.fps = int(integerIn(c, "fps", 0, 1000, 0));
    args.h264 = codec == "h264" || codec == "h265";
    args.cursor = boolean(c, "cur", false);
    args.retry = false;
    ops_.stream.start(args);
}

void Commands::fit(const nlohmann::json& c) {
    // The viewed display changes only when "d" is present.
    if (c.contains("d")) state_.viewDisplay = DisplayID(integerIn(c, "d", 0, 4294967295LL, 0));
    FitRequest request;
    request.aspect = number(c, "aspect").value_or(0);
    request.width = number(c, "width").value_or(0);
    request.pixels = number(c, "pixels").value_or(0);
    int vw = int(integerIn(c, "vw", 0, 100000, 0));
    int vh = int(integerIn(c, "vh", 0, 100000, 0));
    // Exact fitting needs a positive aspect, a view of at least 2×2 and exact set to true.
    request.exact = request.aspect > 0 && vw >= 2 && vh >= 2 && boolean(c, "exact", false);
    if (request.exact) {
        // The view size is rounded down to even: 1081 becomes 1080.
        request.vw = vw / 2 * 2;
        request.vh = vh / 2 * 2;
        request.extend = boolean(c, "extend", false);
        request.side = string(c, "side", "right");
        // Extending the desktop always clears `one`.
        request.one = request.extend ? false : boolean(c, "one", false);
        request.retina = boolean(c, "retina", true);
        // The device's own pixels per point, to the nearest whole one the compositors render at.
        request.density = int(std::clamp(std::lround(number(c, "scale").value_or(2)), 2L, 4L));
    }
    ops_.fitting.fit(request);
}

} // namespace hb
