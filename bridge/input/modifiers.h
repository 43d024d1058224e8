// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// The modifier mask of a list of names: "cmd", "alt", "ctrl", "shift", "super" (exact,
// case matters); other names add nothing.
uint64_t modifierFlags(const std::vector<std::string>& names);

} // namespace hb
