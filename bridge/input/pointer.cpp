// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/pointer.h"

#include "input/modifiers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace hb {

namespace {

constexpr double ownMoveWindow = 0.05;
constexpr double sameSpot = 8;

// Gesture kinds of the trackpad's HID events.
namespace hid {
constexpr int rotation = 5;
constexpr int scroll = 6;
constexpr int zoom = 8;
constexpr int smartZoom = 22;
} // namespace hid

const std::map<std::string, std::string>& dockActions() {
    static const std::map<std::string, std::string> actions = {
        {"mission", "com.apple.expose.awake"},
        {"appexpose", "com.apple.expose.front.awake"},
        {"desktop", "com.apple.showdesktop.awake"},
        {"apps", "com.apple.launchpad.toggle"},
    };
    return actions;
}

// A zero component goes out as negative zero, as a trackpad sends it.
double gestureDelta(double v) { return v == 0 ? -0.0 : v * 1.67; }

} // namespace

bool Pointer::movedJustNow() const { return clock_.now() - ownMoveAt_ < ownMoveWindow; }

Point Pointer::pointerNow() { return movedJustNow() ? ownPoint_ : sink_.cursor(); }

std::vector<Rect> Pointer::displayBounds() {
    std::vector<Rect> list;
    for (DisplayID id : displays_.activeDisplays()) list.push_back(displays_.bounds(id));
    return list;
}

Point Pointer::clamp(Point p, Point from) {
    auto all = displayBounds();
    for (const Rect& r : all)
        if (r.contains(p)) return p;
    Rect ref;
    auto holder = std::find_if(all.begin(), all.end(), [&](const Rect& r) { return r.contains(from); });
    ref = holder != all.end() ? *holder : displays_.bounds(displays_.mainDisplay());
    p.x = std::min(std::max(p.x, ref.minX()), ref.maxX() - 1);
    p.y = std::min(std::max(p.y, ref.minY()), ref.maxY() - 1);
    return p;
}

void Pointer::moveMouse(Point to, double dx, double dy) {
    InputEvent e;
    if (leftDown_) {
        e.type = eventtype::leftMouseDragged;
        e.button = 0;
    } else if (rightDown_) {
        e.type = eventtype::rightMouseDragged;
        e.button = 1;
    } else if (middleDown_) {
        e.type = eventtype::otherMouseDragged;
        e.button = 2;
    } else {
        e.type = eventtype::mouseMoved;
        e.button = 0;
    }
    e.location = to;
    e.fields[eventfield::deltaX] = std::llround(dx);
    e.fields[eventfield::deltaY] = std::llround(dy);
    e.flags = leftDown_ || rightDown_ || middleDown_ ? pressFlags_ : 0;
    if (!sink_.post(e)) return;
    ownPoint_ = to;
    ownMoveAt_ = clock_.now();
}

void Pointer::mouseButton(const std::string& button, bool down, bool single, const std::vector<std::string>& mods) {
    Point pos = pointerNow();
    bool right = button == "right";
    bool middle = button == "middle";
    InputEvent e;
    if (down) {
        pressFlags_ = modifierFlags(mods);
        double now = clock_.now();
        bool repeats = button == lastClickButton_ &&
                       std::hypot(pos.x - lastClickPos_.x, pos.y - lastClickPos_.y) < sameSpot &&
                       now - lastClickTime_ < sink_.doubleClickInterval();
        clickCount_ = repeats ? std::min(clickCount_ + 1, 3) : 1;
        if (single) clickCount_ = 1;
        lastClickTime_ = now;
        lastClickPos_ = pos;
        lastClickButton_ = button;
        e.type = right ? eventtype::rightMouseDown : middle ? eventtype::otherMouseDown : eventtype::leftMouseDown;
    } else {
        e.type = right ? eventtype::rightMouseUp : middle ? eventtype::otherMouseUp : eventtype::leftMouseUp;
    }
    e.location = pos;
    e.button = right ? 1 : middle ? 2 : 0;
    e.fields[eventfield::clickState] = clickCount_;
    e.flags = pressFlags_;
    if (!sink_.post(e)) return;
    (right ? rightDown_ : middle ? middleDown_ : leftDown_) = down;
    // The release still carried the press's modifiers.
    if (!down) pressFlags_ = 0;
}

void Pointer::releaseButtons() {
    if (leftDown_) mouseButton("left", false, false, {});
    if (rightDown_) mouseButton("right", false, false, {});
    if (middleDown_) mouseButton("middle", false, false, {});
}

void Pointer::scroll(double dx, double dy, int phase, int momentum) {
    InputEvent e;
    e.type = eventtype::scrollWheel;
    e.wheel1 = int32_t(std::lround(dy));
    e.wheel2 = int32_t(std::lround(dx));
    e.flags = 0;
    if (phase != 0 || momentum != 0) {
        e.fields[eventfield::scrollContinuous] = 1;
        e.fields[eventfield::scrollPhase] = phase;
        e.fields[eventfield::momentumPhase] = momentum;
    }
    if (!sink_.post(e)) return;
    // Momentum alone has no gesture of its own: the fingers have left the pad.
    if (phase != 0)
        gestureEvent(hid::scroll, phase, [dx, dy](InputEvent& g) {
            g.doubleFields[eventfield::gestureScrollX] = gestureDelta(dx);
            g.doubleFields[eventfield::gestureScrollY] = gestureDelta(dy);
        });
}

void Pointer::gestureEvent(int hidType, int phase, const std::function<void(InputEvent&)>& fill) {
    InputEvent e;
    e.type = eventtype::gesture;
    e.withSource = false;
    e.fields[eventfield::type] = eventtype::gesture;
    e.fields[eventfield::gestureHidType] = hidType;
    if (phase != 0) e.fields[eventfield::gesturePhase] = phase;
    if (fill) fill(e);
    sink_.post(e);
}

void Pointer::magnify(double amount, int phase) {
    gestureEvent(hid::zoom, phase, [amount](InputEvent& e) { e.doubleFields[eventfield::zoomValue] = amount; });
}

void Pointer::rotate(double degrees, int phase) {
    gestureEvent(hid::rotation, phase,
                 [degrees](InputEvent& e) { e.doubleFields[eventfield::rotationValue] = degrees; });
}

void Pointer::smartZoom() { gestureEvent(hid::smartZoom, 0); }

void Pointer::dock(const std::string& action) {
    auto it = dockActions().find(action);
    if (it == dockActions().end()) return;
    if (sink_.canNotifyDock()) {
        sink_.notifyDock(it->second);
        return;
    }
    if (action == "mission") sink_.openApplication("/System/Applications/Mission Control.app");
}

} // namespace hb
