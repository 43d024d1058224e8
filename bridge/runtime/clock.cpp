// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/clock.h"

#include <time.h>

namespace hb {

double SystemClock::now() const {
    timespec ts{};
    // The monotonic clock is unaffected by changes to the wall clock; seconds and nanoseconds are
    // joined into one double.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace hb
