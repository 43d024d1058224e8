// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The operations that commands reach. Each is implemented by its own subsystem
// (input, stream, displays, services); the command layer sees only these.
// Every call is made on the main thread.

#include "platform/geometry.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace hb {

class PointerControl {
public:
    virtual ~PointerControl() = default;
    virtual Point pointerNow() = 0;
    // Keeps `p` on a display, moving from `from`.
    virtual Point clamp(Point p, Point from) = 0;
    virtual void moveMouse(Point to, double dx, double dy) = 0;
    virtual void mouseButton(const std::string& button, bool down, bool single, const std::vector<std::string>& mods) = 0;
    virtual void releaseButtons() = 0;
    virtual void scroll(double dx, double dy, int phase, int momentum) = 0;
    virtual void magnify(double amount, int phase) = 0;
    virtual void rotate(double degrees, int phase) = 0;
    virtual void smartZoom() = 0;
    virtual void dock(const std::string& action) = 0;
};

// One entry of the typing queue: a text, or a named key with modifiers pressed n times.
struct Typing {
    enum class Kind { text, key };
    Kind kind = Kind::text;
    std::string value;
    std::vector<std::string> mods;
    int count = 1;

    static Typing text(std::string s) { return Typing{Kind::text, std::move(s), {}, 1}; }
    static Typing key(std::string k, std::vector<std::string> mods, int n) {
        return Typing{Kind::key, std::move(k), std::move(mods), n};
    }
    bool operator==(const Typing&) const = default;
};

class KeyboardControl {
public:
    virtual ~KeyboardControl() = default;
    virtual void typeInTurn(Typing typing) = 0;
    // Forgets the text and keys still waiting for their turn; what was typed stays typed.
    virtual void dropTyping() = 0;
    virtual void media(const std::string& key) = 0;
};

class PointerReports {
public:
    virtual ~PointerReports() = default;
    virtual void setSequence(int64_t seq, int64_t owner) = 0;
    virtual void report(Point at, bool force) = 0;
};

class ProbeControl {
public:
    virtual ~ProbeControl() = default;
    virtual void hide() = 0;
    // The clock notes the request, then the square flips.
    virtual void asked(bool white) = 0;
    virtual void flip(bool white) = 0;
};

struct StreamArgs {
    int maxWidth = 0;
    int fps = 0;
    bool h264 = false;
    bool cursor = false;
    bool retry = false;
    bool operator==(const StreamArgs&) const = default;
};

class StreamControl {
public:
    virtual ~StreamControl() = default;
    virtual void start(const StreamArgs& args) = 0;
    virtual void stop(bool forget) = 0;
    // Stops and starts again with the arguments of the last start; nothing if none are kept.
    virtual void restart() = 0;
    virtual bool hasLastArgs() const = 0;
    virtual void retune() = 0;
    virtual void requestKeyframe() = 0;
    virtual void setBitrate(int64_t bitsPerSecond) = 0;
};

// What the "fit" command asks for, as read from its members.
struct FitRequest {
    bool exact = false;
    // closest fit
    double aspect = 0;
    double width = 0;
    double pixels = 0;
    // exact virtual screen, sizes already rounded down to even
    int vw = 0;
    int vh = 0;
    bool extend = false;
    std::string side = "right";
    bool one = false;
    bool retina = true;
    int density = 2; // a high-density screen's pixels per point: its device's, whole
    bool operator==(const FitRequest&) const = default;
};

class DisplayControl {
public:
    virtual ~DisplayControl() = default;
    virtual void emitDisplays() = 0;
    // Global bounds of the display that input, capture and fitting act on.
    virtual Rect targetBounds() = 0;
    // Registers the reconfiguration handler with the platform (once, at start-up).
    virtual void watchReconfiguration() = 0;
};

// Fitting a display to the device (closest mode or exact virtual screen), and the curtain.
class FitControl {
public:
    virtual ~FitControl() = default;
    virtual void fit(const FitRequest& request) = 0;
    // Puts the curtain up or takes it down according to SharedState::curtainOn.
    virtual void applyCurtain() = 0;
};

class ClipboardControl {
public:
    virtual ~ClipboardControl() = default;
    virtual void watch(bool on) = 0;
    virtual void write(const std::string& text) = 0;
};

class FocusControl {
public:
    virtual ~FocusControl() = default;
    virtual void watch(bool on) = 0;
    virtual void afterClick() = 0;
};

class AudioControl {
public:
    virtual ~AudioControl() = default;
    virtual void set(bool on) = 0;
    // Opus packets (`O` frames) besides the `A` samples, for devices on WebRTC.
    virtual void setOpus(bool) {}
};

class AppControl {
public:
    virtual ~AppControl() = default;
    virtual void listApps(const std::set<std::string>& have, int px) = 0;
    // Every application installed on the computer ("allapps"), with the same icons rule.
    virtual void listInstalled(const std::set<std::string>& have, int px) = 0;
    virtual void openApp(const std::string& id) = 0;
    // Ask the running application with this identifier to end or hide; nothing when none runs.
    virtual void quitApp(const std::string& id) = 0;
    virtual void hideApp(const std::string& id) = 0;
};

// The whole set, as the command layer receives it.
struct Operations {
    PointerControl& pointer;
    KeyboardControl& keyboard;
    PointerReports& reports;
    ProbeControl& probe;
    StreamControl& stream;
    DisplayControl& displays;
    FitControl& fitting;
    ClipboardControl& clipboard;
    FocusControl& focus;
    AudioControl& audio;
    AppControl& apps;
};

} // namespace hb
