// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/displays.h"
#include "platform/event_sink.h"
#include "runtime/clock.h"
#include "runtime/operations.h"

#include <functional>
#include <string>
#include <vector>

namespace hb {

// Pointer moves, drags, buttons with click counting, scrolling, trackpad gestures and
// the desktop shell's actions, posted through the event sink. Also the pointer state
// other parts read (held buttons, where and when hostbridge itself last moved the
// pointer). Main thread only.
class Pointer final : public PointerControl {
public:
    Pointer(EventSink& sink, DisplayServices& displays, const Clock& clock)
        : sink_(sink), displays_(displays), clock_(clock) {}

    Point pointerNow() override;
    Point clamp(Point p, Point from) override;
    void moveMouse(Point to, double dx, double dy) override;
    void mouseButton(const std::string& button, bool down, bool single, const std::vector<std::string>& mods) override;
    void releaseButtons() override;
    void scroll(double dx, double dy, int phase, int momentum) override;
    void magnify(double amount, int phase) override;
    void rotate(double degrees, int phase) override;
    void smartZoom() override;
    void dock(const std::string& action) override;

    // The window server's idea of the pointer location.
    Point cursor() { return sink_.cursor(); }
    // Less than 50 ms since hostbridge last moved the pointer.
    bool movedJustNow() const;
    Point ownPoint() const { return ownPoint_; }
    double ownMoveAt() const { return ownMoveAt_; }
    bool leftDown() const { return leftDown_; }
    bool rightDown() const { return rightDown_; }
    bool middleDown() const { return middleDown_; }
    int clickCount() const { return clickCount_; }
    // Bounds of every active display, in the platform's order.
    std::vector<Rect> displayBounds();
    // One gesture event; `fill` sets further fields before it is posted.
    void gestureEvent(int hidType, int phase, const std::function<void(InputEvent&)>& fill = {});

private:
    EventSink& sink_;
    DisplayServices& displays_;
    const Clock& clock_;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool middleDown_ = false;
    uint64_t pressFlags_ = 0;
    double lastClickTime_ = 0;
    Point lastClickPos_;
    std::string lastClickButton_;
    int clickCount_ = 1;
    Point ownPoint_;
    double ownMoveAt_ = 0;
};

} // namespace hb
