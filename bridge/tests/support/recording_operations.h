// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/operations.h"

#include <sstream>
#include <string>
#include <vector>

namespace hbtest {

// Implements every operation interface and writes each call as one line of text,
// so command tests can compare whole call sequences.
class RecordingOperations final : public hb::PointerControl,
                                  public hb::KeyboardControl,
                                  public hb::PointerReports,
                                  public hb::ProbeControl,
                                  public hb::StreamControl,
                                  public hb::DisplayControl,
                                  public hb::FitControl,
                                  public hb::ClipboardControl,
                                  public hb::FocusControl,
                                  public hb::AudioControl,
                                  public hb::AppControl {
public:
    // Each recorded call in order; tests read it directly or through joined().
    std::vector<std::string> calls;
    // What pointerNow() returns; moveMouse does not change it, so the pointer stays where the test
    // put it.
    hb::Point pointer{100, 100};
    // What targetBounds() returns.
    hb::Rect target{0, 0, 1920, 1080};
    // clamp keeps points inside this rectangle (right and bottom edges excluded by one point).
    hb::Rect desk{0, 0, 1920, 1080};
    // What hasLastArgs() returns, so a test picks the answer.
    bool lastArgs = false;

    // Passes this one object as each of the eleven interfaces, so every call a command makes lands
    // in the same calls list.
    hb::Operations all() { return {*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}; }
    std::string joined() const;

    // The queries pointerNow, clamp, targetBounds and hasLastArgs log nothing, so calls holds only
    // actions.
    hb::Point pointerNow() override { return pointer; }
    hb::Point clamp(hb::Point p, hb::Point from) override;
    void moveMouse(hb::Point to, double dx, double dy) override;
    void mouseButton(const std::string& b, bool down, bool single, const std::vector<std::string>& mods) override;
    void releaseButtons() override { log("releaseButtons"); }
    void scroll(double dx, double dy, int phase, int momentum) override;
    void magnify(double v, int phase) override;
    void rotate(double v, int phase) override;
    void smartZoom() override { log("smartZoom"); }
    void dock(const std::string& k) override { log("dock(" + k + ")"); }
    void typeInTurn(hb::Typing typing) override;
    void dropTyping() override { log("type.drop"); }
    void media(const std::string& k) override { log("media(" + k + ")"); }
    void setSequence(int64_t seq, int64_t owner) override;
    void report(hb::Point at, bool force) override;
    void hide() override { log("probe.hide"); }
    void asked(bool white) override { log(std::string("probeClock.asked(") + (white ? "white" : "black") + ")"); }
    void flip(bool white) override { log(std::string("probe.flip(") + (white ? "white" : "black") + ")"); }
    void start(const hb::StreamArgs& a) override;
    // Logs forget or keep according to the flag.
    void stop(bool forget) override { log(std::string("stream.stop(") + (forget ? "forget" : "keep") + ")"); }
    void restart() override { log("stream.restart"); }
    bool hasLastArgs() const override { return lastArgs; }
    void retune() override { log("stream.retune"); }
    void requestKeyframe() override { log("stream.keyframe"); }
    void setBitrate(int64_t bps) override { log("stream.bitrate(" + std::to_string(bps) + ")"); }
    void emitDisplays() override { log("emitDisplays"); }
    hb::Rect targetBounds() override { return target; }
    void watchReconfiguration() override { log("watchReconfiguration"); }
    void fit(const hb::FitRequest& r) override;
    void applyCurtain() override { log("applyCurtain"); }
    void watch(bool on) override { log(std::string("watch(") + (on ? "on" : "off") + ")"); }
    // The clipboard text appears in the line verbatim.
    void write(const std::string& s) override { log("clip.write(" + s + ")"); }
    void afterClick() override { log("focus.afterClick"); }
    // Logs audio(on) or audio(off).
    void set(bool on) override { log(std::string("audio(") + (on ? "on" : "off") + ")"); }
    void listApps(const std::set<std::string>& have, int px) override;
    void listInstalled(const std::set<std::string>& have, int px) override;
    void openApp(const std::string& id) override { log("open(" + id + ")"); }
    void quitApp(const std::string& id) override { log("quit(" + id + ")"); }
    void hideApp(const std::string& id) override { log("hide(" + id + ")"); }

private:
    // Takes the line by value and moves it into calls.
    void log(std::string line) { calls.push_back(std::move(line)); }
};

// Shortest round-trip text of a double ("1", "0.5", "-100000").
std::string num(double v);

} // namespace hbtest
