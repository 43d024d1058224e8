#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hb {

// Where GNOME's synthetic input goes: mutter's own remote-desktop session, or the
// desktop portal's. Main thread.
class GnomeInput {
public:
    virtual ~GnomeInput() = default;
    // Global points; false when the compositor refused it.
    virtual bool moveTo(Point p) = 0;
    virtual bool button(int evdevButton, bool down) = 0;
    // Discrete wheel steps (positive: down/right).
    virtual bool scrollSteps(bool vertical, int steps) = 0;
    virtual bool keycode(uint32_t evdevKey, bool down) = 0;
    virtual bool keysym(uint32_t sym, bool down) = 0;

    // The clipboard, where the session carries it (false: it does not).
    virtual bool hasClipboard() { return false; }
    // What the clipboard holds now as text.
    virtual std::optional<std::string> currentText() { return std::nullopt; }
    virtual bool writeSelection(const std::string&, std::string& error) {
        error = "this session carries no clipboard";
        return false;
    }
    // How many times the compositor fetched what this session offered (any thread).
    virtual uint64_t transfers() { return 0; }
};

} // namespace hb
