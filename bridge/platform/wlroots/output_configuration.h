// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wlroots/wayland_connection.h"

#include <functional>
#include <optional>

struct zwlr_output_configuration_head_v1;

namespace hb {

// What to do with one head in an output-management configuration: nothing (leave it
// as it is), switch it off, or switch it on with changes made by `change` (which may
// be empty).
struct HeadPlan {
    bool disable = false;
    std::function<void(zwlr_output_configuration_head_v1*)> change;
};

// Applies one configuration that names every head (the ones left out would be
// switched off), `plan` deciding for each; a head the plan leaves alone keeps its
// state. A configuration the compositor cancels because its state moved on meanwhile
// is made again on the new state, a few times. Waits for the answer and the new state.
// True when the compositor applied it.
bool applyOutputConfiguration(WaylandConnection& connection,
                              const std::function<std::optional<HeadPlan>(const WlrHead&)>& plan);

} // namespace hb
