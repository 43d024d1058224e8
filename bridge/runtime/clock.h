// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hb {

// Uptime in seconds. Injected everywhere so tests can run on a virtual clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// CLOCK_MONOTONIC, the uptime every time inside hostbridge is measured in.
class SystemClock final : public Clock {
public:
    double now() const override;
};

} // namespace hb
