// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream/complaints.h"

namespace hb {

void Complaints::complain(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        double now = clock_.now();
        if (lastComplaint_ && now - *lastComplaint_ < 10.0) return;
        lastComplaint_ = now;
    }
    out_.emitJSON({{"t", "note"}, {"msg", text}});
}

} // namespace hb
