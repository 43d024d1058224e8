// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_configuration.h"
#include "platform/sim/sim_displays.h"

#include <set>

namespace hb {

// Transactions on the in-memory arrangement. A completed transaction changes the
// displays as the system would (a mirroring display leaves the desktop and takes its
// master's origin; the main display follows into a mirror set) and sends one
// reconfiguration notification per changed display. Tests can make it refuse.
class SimDisplayConfigurator final : public DisplayConfigurator {
public:
    explicit SimDisplayConfigurator(SimDisplays& displays) : displays_(displays) {}

    std::unique_ptr<DisplayConfiguration> begin() override;

    // The system ends a mirror by itself, as it does when a display is replugged.
    void undoMirror(DisplayID id);

    bool failBegin = false;
    bool failComplete = false;
    std::set<DisplayID> refuseMirror; // setMirror of these displays is refused
    int completed = 0;                // transactions applied
    int cancelled = 0;

    struct Change {
        enum class Kind { mode, mirror, origin } kind;
        DisplayID id = 0;
        DisplayMode mode;
        DisplayID master = 0;
        int32_t x = 0, y = 0;
    };
    // Applies one transaction's changes; false when a display is unknown.
    bool apply(const std::vector<Change>& changes);

private:
    SimDisplays& displays_;
};

} // namespace hb
