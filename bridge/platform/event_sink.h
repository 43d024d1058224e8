// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <map>
#include <string>

namespace hb {

// Event types, in the numbering of the event stream that devices' commands are shaped after.
namespace eventtype {
constexpr int leftMouseDown = 1;
constexpr int leftMouseUp = 2;
constexpr int rightMouseDown = 3;
constexpr int rightMouseUp = 4;
constexpr int mouseMoved = 5;
constexpr int leftMouseDragged = 6;
constexpr int rightMouseDragged = 7;
constexpr int keyDown = 10;
constexpr int keyUp = 11;
constexpr int systemDefined = 14;
constexpr int scrollWheel = 22;
constexpr int otherMouseDown = 25;
constexpr int otherMouseUp = 26;
constexpr int otherMouseDragged = 27;
constexpr int gesture = 29;
} // namespace eventtype

// Integer (and, where noted, double) fields an event may carry.
namespace eventfield {
constexpr int clickState = 1;
constexpr int deltaX = 4;
constexpr int deltaY = 5;
constexpr int type = 55;
constexpr int scrollContinuous = 88;
constexpr int scrollPhase = 99;
constexpr int gestureHidType = 110;
constexpr int zoomValue = 113;      // double
constexpr int rotationValue = 114;  // double
constexpr int gestureScrollX = 116; // double
constexpr int gestureScrollY = 119; // double
constexpr int momentumPhase = 123;
constexpr int gesturePhase = 132;
} // namespace eventfield

// Modifier bits of an event's flags.
namespace eventflag {
constexpr uint64_t shift = 0x20000;
constexpr uint64_t control = 0x40000;
constexpr uint64_t alternate = 0x80000;
constexpr uint64_t command = 0x100000;
constexpr uint64_t numericPad = 0x200000;
constexpr uint64_t function = 0x800000;
// The Super (Windows) key of Linux desktops; no Mac key sends it.
constexpr uint64_t super = 0x1000000;
constexpr uint64_t modifiers = shift | control | alternate | command | super;
} // namespace eventflag

// One synthetic input event, as it is handed to the system's event stream.
struct InputEvent {
    int type = 0;
    Point location;
    bool withSource = true; // made with the HID-state event source; gestures and media keys are not
    uint64_t flags = 0;
    int button = 0;               // mouse events: 0 left, 1 right, 2 middle
    uint16_t keyCode = 0;         // key events: the virtual key code
    std::u16string text;          // key events: the Unicode string, empty for a plain key
    int32_t wheel1 = 0;           // scroll events, pixels: vertical
    int32_t wheel2 = 0;           // scroll events, pixels: horizontal
    int subtype = 0;              // system-defined events
    int64_t data1 = 0;
    int64_t data2 = 0;
    std::map<int, int64_t> fields;
    std::map<int, double> doubleFields;

    int64_t field(int f) const {
        auto it = fields.find(f);
        return it == fields.end() ? 0 : it->second;
    }
    double doubleField(int f) const {
        auto it = doubleFields.find(f);
        return it == doubleFields.end() ? 0 : it->second;
    }
};

// Where synthetic input goes, and the few facts about the pointer and the desktop
// shell that pointer and keyboard logic needs. Main thread only.
class EventSink {
public:
    virtual ~EventSink() = default;

    // Posts at the HID level. False when the event could not be made: nothing was posted.
    // Back-ends without a counterpart for an event type (gestures on X11) take it and do nothing.
    virtual bool post(const InputEvent& event) = 0;
    // The pointer's location as the window server reports it; (0, 0) when it cannot tell.
    virtual Point cursor() = 0;
    // The user's double-click interval in seconds, read anew at every call.
    virtual double doubleClickInterval() = 0;
    // Blocks the calling thread so the receiver keeps up with typed text.
    virtual void pause(double seconds) = 0;

    // The desktop shell's notification entry point (Mission Control, show desktop...).
    virtual bool canNotifyDock() = 0;
    virtual void notifyDock(const std::string& notification) = 0;
    // Opens an application bundle by path; fallback when the shell cannot be notified.
    virtual void openApplication(const std::string& path) = 0;
};

} // namespace hb
