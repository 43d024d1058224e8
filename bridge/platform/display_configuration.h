// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_modes.h"
#include "platform/geometry.h"

#include <cstdint>
#include <memory>

namespace hb {

// One open configuration transaction: changes are collected and take effect together
// on complete(). Every completed change lasts for the life of this process only where
// the platform offers that. Destroying an open transaction cancels it. Main thread only.
class DisplayConfiguration {
public:
    virtual ~DisplayConfiguration() = default;
    // Each returns false when the platform refuses the change (nothing is collected).
    virtual bool setMode(DisplayID id, const DisplayMode& mode) = 0;
    // `id` shows what `master` shows; master 0 ends any mirroring of `id`.
    virtual bool setMirror(DisplayID id, DisplayID master) = 0;
    virtual bool setOrigin(DisplayID id, int32_t x, int32_t y) = 0;
    // Applies everything collected; false when it could not be applied (nothing changed).
    virtual bool complete() = 0;
    virtual void cancel() = 0;
};

// Opens configuration transactions. Main thread only.
class DisplayConfigurator {
public:
    virtual ~DisplayConfigurator() = default;
    // nullptr when no transaction can begin.
    virtual std::unique_ptr<DisplayConfiguration> begin() = 0;
};

} // namespace hb
