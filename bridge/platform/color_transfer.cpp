// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/color_transfer.h"

#include <algorithm>
#include <cmath>

namespace hb {

std::vector<unsigned short> TransferFormula::table(int size) const {
    std::vector<unsigned short> values(size_t(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        double in = size > 1 ? double(i) / (size - 1) : 0;
        double out = std::clamp(min + (max - min) * std::pow(in, gamma), 0.0, 1.0);
        values[size_t(i)] = (unsigned short)std::lround(out * 65535);
    }
    return values;
}

} // namespace hb
