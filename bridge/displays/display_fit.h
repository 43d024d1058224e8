// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displays/curtain.h"
#include "displays/display_list.h"
#include "displays/fit_state.h"
#include "displays/virtual_screen.h"
#include "platform/display_configuration.h"
#include "platform/display_modes.h"
#include "runtime/clock.h"
#include "runtime/emitter.h"
#include "runtime/operations.h"

namespace hb {

// The "fit" command: an exact virtual screen in the device's size, or the physical
// target display switched to the mode closest to the device, with the user's own mode
// kept so it can be put back. Answers with "fitted". Also the "curtain". Main thread only.
class DisplayFit final : public FitControl {
public:
    DisplayFit(DisplayModes& modes, DisplayConfigurator& configurator, DisplayList& list,
               VirtualScreen& virtualScreen, Curtain& curtain, FitState& state, Emitter& out, const Clock& clock)
        : modes_(modes),
          configurator_(configurator),
          list_(list),
          virtualScreen_(virtualScreen),
          curtain_(curtain),
          state_(state),
          out_(out),
          clock_(clock) {}

    // Wired after construction: the streamer is made later in start-up order.
    void setStream(StreamControl* stream) { stream_ = stream; }

    void fit(const FitRequest& request) override;
    void applyCurtain() override { curtain_.apply(); }

    // Fits the physical target display (removing a virtual screen first) and answers.
    void closest(double aspect, double width, double pixels);
    // Chooses and sets the best mode, or puts the user's mode back when aspect <= 0.
    // True when the mode changed.
    bool applyFit(double aspect, double width, double pixels);

private:
    bool restore();
    bool setMode(DisplayID id, const DisplayMode& mode);
    void restartCapture();

    DisplayModes& modes_;
    DisplayConfigurator& configurator_;
    DisplayList& list_;
    VirtualScreen& virtualScreen_;
    Curtain& curtain_;
    FitState& state_;
    Emitter& out_;
    const Clock& clock_;
    StreamControl* stream_ = nullptr;
};

} // namespace hb
