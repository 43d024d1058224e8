// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/color_transfer.h"
#include "platform/sim/sim_displays.h"

#include <array>
#include <map>
#include <set>

namespace hb {

// Records the colour tables in force per display; restoring clears them.
class SimColorTransfer final : public ColorTransfer {
public:
    explicit SimColorTransfer(SimDisplays& displays) : displays_(displays) {}

    bool setFormula(DisplayID id, const TransferFormula& red, const TransferFormula& green,
                    const TransferFormula& blue) override {
        auto* d = displays_.find(id);
        if (!d || !d->online || refusing.count(id)) return false;
        tables[id] = {red, green, blue};
        return true;
    }
    void restoreSystemColors() override {
        tables.clear();
        ++restores;
    }

    std::map<DisplayID, std::array<TransferFormula, 3>> tables;
    int restores = 0;
    std::set<DisplayID> refusing; // displays without colour tables

private:
    SimDisplays& displays_;
};

} // namespace hb
