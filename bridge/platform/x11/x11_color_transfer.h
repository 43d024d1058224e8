// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/color_transfer.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_restore_guard.h"

#include <X11/extensions/Xrandr.h>

#include <map>
#include <vector>

namespace hb {

// Colour transfer through each CRTC's gamma ramp. The ramp in force before the first
// change of a CRTC is kept and written back exactly on restore. Main thread only.
class X11ColorTransfer final : public ColorTransfer {
public:
    X11ColorTransfer(X11Connection& x, X11RestoreGuard* guard) : x_(x), guard_(guard) {}

    bool setFormula(DisplayID id, const TransferFormula& red, const TransferFormula& green,
                    const TransferFormula& blue) override;
    void restoreSystemColors() override;

    // One channel of a ramp of `size` entries for the formula.
    static std::vector<unsigned short> ramp(const TransferFormula& formula, int size);

private:
    struct Saved {
        std::vector<unsigned short> red, green, blue;
    };
    X11Connection& x_;
    X11RestoreGuard* guard_;
    std::map<RRCrtc, Saved> saved_;
};

} // namespace hb
