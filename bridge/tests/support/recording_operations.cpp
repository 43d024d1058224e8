// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_operations.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace hbtest {

// Whole numbers within ±1e15 print as integers, so 3.0 gives 3 and -100000.0 gives -100000; others
// take the fewest significant digits, 1 to 17, that strtod reads back exactly, so 0.5 stops at one
// digit.
std::string num(double v) {
    char buffer[64];
    if (v == double(int64_t(v)) && v > -1e15 && v < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%lld", (long long)v);
        return buffer;
    }
    // Kept as the answer when no precision reads back equal, as for NaN, which never compares
    // equal and so prints as nan.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Prefer the shortest form that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    return buffer;
}

namespace {
// Joins items with commas inside brackets and no spaces: shift and cmd give [shift,cmd], no items
// give [].
std::string list(const std::vector<std::string>& items) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s + "]";
}
} // namespace

// Calls are separated by "; ", so a test can compare a whole sequence as one string.
std::string RecordingOperations::joined() const {
    std::string s;
    for (size_t i = 0; i < calls.size(); ++i) s += (i ? "; " : "") + calls[i];
    return s;
}

// The starting point is ignored; a point past the right or bottom edge lands one point inside it,
// at maxX()-1 or maxY()-1.
hb::Point RecordingOperations::clamp(hb::Point p, hb::Point) {
    return {std::clamp(p.x, desk.minX(), desk.maxX() - 1), std::clamp(p.y, desk.minY(), desk.maxY() - 1)};
}

void RecordingOperations::moveMouse(hb::Point to, double dx, double dy) {
    log("moveMouse(" + num(to.x) + "," + num(to.y) + " d=" + num(dx) + "," + num(dy) + ")");
}

void RecordingOperations::mouseButton(const std::string& b, bool down, bool single,
                                      const std::vector<std::string>& mods) {
    // Lines read like mouseButton(left,down,single,[shift]); single appears only when set.
    log("mouseButton(" + b + "," + (down ? "down" : "up") + (single ? ",single" : "") + "," + list(mods) + ")");
}

void RecordingOperations::scroll(double dx, double dy, int phase, int momentum) {
    // Phase and momentum are written as plain integers after p= and m=.
    log("scroll(" + num(dx) + "," + num(dy) + " p=" + std::to_string(phase) + " m=" + std::to_string(momentum) + ")");
}

void RecordingOperations::magnify(double v, int phase) { log("magnify(" + num(v) + " p=" + std::to_string(phase) + ")"); }
void RecordingOperations::rotate(double v, int phase) { log("rotate(" + num(v) + " p=" + std::to_string(phase) + ")"); }

void RecordingOperations::typeInTurn(hb::Typing t) {
    // Text typing records only the value; key typing also records modifiers and the repeat count,
    // as in type.key(a,[ctrl],n=2).
    if (t.kind == hb::Typing::Kind::text) log("type.text(" + t.value + ")");
    else log("type.key(" + t.value + "," + list(t.mods) + ",n=" + std::to_string(t.count) + ")");
}

void RecordingOperations::setSequence(int64_t seq, int64_t owner) {
    log("seq(" + std::to_string(seq) + "," + std::to_string(owner) + ")");
}

void RecordingOperations::report(hb::Point at, bool force) {
    log("report(" + num(at.x) + "," + num(at.y) + (force ? ",force" : "") + ")");
}

void RecordingOperations::start(const hb::StreamArgs& a) {
    // Records the codec as h264 or jpeg, and cur and retry only when set.
    log("stream.start(w=" + std::to_string(a.maxWidth) + " fps=" + std::to_string(a.fps) + (a.h264 ? " h264" : " jpeg") +
        (a.cursor ? " cur" : "") + (a.retry ? " retry" : "") + ")");
}

void RecordingOperations::fit(const hb::FitRequest& r) {
    // An exact fit records size and flags, showing the density only when it is not 2 (as x3);
    // otherwise the targets of the closest fit are recorded.
    if (r.exact)
        log("fit.exact(" + std::to_string(r.vw) + "x" + std::to_string(r.vh) + (r.extend ? " extend" : "") + " side=" +
            r.side + (r.one ? " one" : "") + (r.retina ? " retina" : "") +
            (r.density != 2 ? " x" + std::to_string(r.density) : "") + ")");
    else log("fit.closest(aspect=" + num(r.aspect) + " width=" + num(r.width) + " pixels=" + num(r.pixels) + ")");
}

void RecordingOperations::listApps(const std::set<std::string>& have, int px) {
    // A set iterates in sorted order, so the ids in the line come out the same from run to run.
    log("listApps(" + list(std::vector<std::string>(have.begin(), have.end())) + ",px=" + std::to_string(px) + ")");
}

void RecordingOperations::listInstalled(const std::set<std::string>& have, int px) {
    log("listInstalled(" + list(std::vector<std::string>(have.begin(), have.end())) + ",px=" + std::to_string(px) + ")");
}

} // namespace hbtest
