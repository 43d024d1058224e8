// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/display_configuration.h"
#include "platform/gnome/gnome_bus.h"
#include "platform/gnome/gnome_displays.h"

namespace hb {

// Display changes through mutter's ApplyMonitorsConfig: a transaction starts from the
// current state, collects modes, origins and mirrors (a mirror shares its master's
// logical monitor) and applies them together as a temporary configuration, which the
// compositor does not store and does not ask the user to confirm.
class GnomeDisplayConfigurator final : public DisplayConfigurator {
public:
    GnomeDisplayConfigurator(GnomeBus& bus, GnomeDisplays& displays) : bus_(bus), displays_(displays) {}
    std::unique_ptr<DisplayConfiguration> begin() override;

private:
    GnomeBus& bus_;
    GnomeDisplays& displays_;
};

} // namespace hb
