// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace halvek {

// The per-run control key: 32 bytes from the system's secure random source as 64
// lowercase hexadecimal digits. Never logged or shown.
std::string makeControlKey();

// The control port from the value of "PORT": a decimal integer (optional sign, digits
// only, within 64 bits) written back without sign or leading zeros; anything else,
// or no value, gives "8765".
std::string controlPort(const std::optional<std::string>& portVariable);

} // namespace halvek
