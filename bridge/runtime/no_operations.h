// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/operations.h"

namespace hb {

// Operations of subsystems that this build does not carry: commands that reach them
// do nothing. The pointer stays at the origin of a display of `bounds`.
class NoOperations final : public PointerControl,
                           public KeyboardControl,
                           public PointerReports,
                           public ProbeControl,
                           public StreamControl,
                           public DisplayControl,
                           public FitControl,
                           public ClipboardControl,
                           public FocusControl,
                           public AudioControl,
                           public AppControl {
public:
    Rect bounds{0, 0, 1920, 1080};

    Point pointerNow() override { return {}; }
    Point clamp(Point p, Point) override { return p; }
    void moveMouse(Point, double, double) override {}
    void mouseButton(const std::string&, bool, bool, const std::vector<std::string>&) override {}
    void releaseButtons() override {}
    void scroll(double, double, int, int) override {}
    void magnify(double, int) override {}
    void rotate(double, int) override {}
    void smartZoom() override {}
    void dock(const std::string&) override {}
    void typeInTurn(Typing) override {}
    void dropTyping() override {}
    void media(const std::string&) override {}
    void setSequence(int64_t, int64_t) override {}
    void report(Point, bool) override {}
    void hide() override {}
    void asked(bool) override {}
    void flip(bool) override {}
    void start(const StreamArgs&) override {}
    void stop(bool) override {}
    void restart() override {}
    bool hasLastArgs() const override { return false; }
    void retune() override {}
    void requestKeyframe() override {}
    void setBitrate(int64_t) override {}
    void emitDisplays() override {}
    Rect targetBounds() override { return bounds; }
    void watchReconfiguration() override {}
    void fit(const FitRequest&) override {}
    void applyCurtain() override {}
    void watch(bool) override {}
    void write(const std::string&) override {}
    void afterClick() override {}
    void set(bool) override {}
    void listApps(const std::set<std::string>&, int) override {}
    void listInstalled(const std::set<std::string>&, int) override {}
    void openApp(const std::string&) override {}
    void quitApp(const std::string&) override {}
    void hideApp(const std::string&) override {}

    Operations all() { return Operations{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}; }
};

} // namespace hb
