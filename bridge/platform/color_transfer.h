// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"

#include <vector>

namespace hb {

// A colour transfer formula for one channel: output = min + (max - min) * input^gamma.
struct TransferFormula {
    double min = 0;
    double max = 1;
    double gamma = 1;
    bool operator==(const TransferFormula&) const = default;
    // The formula as a table of `size` 16-bit entries (a gamma ramp).
    std::vector<unsigned short> table(int size) const;
};

// The displays' colour transfer tables. Main thread only.
class ColorTransfer {
public:
    virtual ~ColorTransfer() = default;
    // False when the display is unknown or refuses the table.
    virtual bool setFormula(DisplayID id, const TransferFormula& red, const TransferFormula& green,
                            const TransferFormula& blue) = 0;
    // Puts back the system's own colour settings of every display that was changed.
    virtual void restoreSystemColors() = 0;
};

} // namespace hb
