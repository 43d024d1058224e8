// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <optional>
#include <string>
#include <vector>

namespace halvek {

// The name to send when the name field is left or Return is pressed: the text without
// spaces and tabs at either end, or nothing when there is no state or the name is
// unchanged. An empty name is sent too: it means the Mac's own name.
std::optional<std::string> nameToSave(const std::string& typed, const std::optional<HostState>& state);

// The version section's explanation under "Version %@".
std::string versionNote(const HostState& state);

}  // namespace halvek
