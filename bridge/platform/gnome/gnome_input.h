// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Absolute motion goes to one stream: the one whose monitor holds `p`, else the
// nearest. Null when there is none; `local` is `p` on that stream, kept on it.
template <typename Stream>
const Stream* streamFor(const std::vector<Stream>& streams, Point p, Point& local) {
    const Stream* best = nullptr;
    double bestDistance = 0;
    for (const Stream& s : streams) {
        double dx = std::max({s.bounds.minX() - p.x, 0.0, p.x - (s.bounds.maxX() - 1)});
        double dy = std::max({s.bounds.minY() - p.y, 0.0, p.y - (s.bounds.maxY() - 1)});
        double d = dx * dx + dy * dy;
        if (!best || d < bestDistance) best = &s, bestDistance = d;
    }
    if (best)
        local = {std::clamp(p.x - best->bounds.x, 0.0, best->bounds.width - 1),
                 std::clamp(p.y - best->bounds.y, 0.0, best->bounds.height - 1)};
    return best;
}

} // namespace hb
