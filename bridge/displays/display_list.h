// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/virtual_screen_view.h"
#include "platform/displays.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"
#include "runtime/queue.h"
#include "runtime/shared_state.h"

#include <map>
#include <string>
#include <vector>

namespace hb {

// The displays the server is told about, and the display that input, capture and
// fitting act on. Main thread only.
class DisplayList final : public DisplayControl {
public:
    DisplayList(DisplayServices& services, SharedState& state, Emitter& out, Queue& main)
        : services_(services), state_(state), out_(out), main_(main) {}
    // A pending reconfiguration job must not outlive the list.
    ~DisplayList() override { displaysChanged_.cancel(); }

    // Wired after construction: the virtual screen and the curtain come later in start-up order.
    void attach(VirtualScreenView* virtualScreen, FitControl* fitting) {
        virtualScreen_ = virtualScreen;
        fitting_ = fitting;
    }

    void emitDisplays() override;
    Rect targetBounds() override { return services_.bounds(targetDisplay()); }
    void watchReconfiguration() override;

    std::vector<DisplayID> activeDisplays() { return services_.activeDisplays(); }
    // viewDisplay when set and active, else the main display.
    DisplayID chosenDisplay();
    // The virtual screen's display if there is one, else chosenDisplay().
    DisplayID targetDisplay();

    // The reconfiguration handler: a burst of notifications becomes one job, 1 s after the last.
    void displaysDidChange(uint32_t flags);

    const std::map<DisplayID, std::string>& names() const { return displayNames_; }
    DisplayServices& services() { return services_; }
    VirtualScreenView* virtualScreen() const { return virtualScreen_; }

private:
    bool isActive(DisplayID id);
    DisplayID virtualId() const { return virtualScreen_ ? virtualScreen_->id() : 0; }

    DisplayServices& services_;
    SharedState& state_;
    Emitter& out_;
    Queue& main_;
    VirtualScreenView* virtualScreen_ = nullptr;
    FitControl* fitting_ = nullptr;
    std::map<DisplayID, std::string> displayNames_;
    Timer displaysChanged_;
};

} // namespace hb
