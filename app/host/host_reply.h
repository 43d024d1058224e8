// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <optional>
#include <string>

namespace halvek {

// The server's answer to a change request.
struct HostReply {
    std::optional<bool> ok;
    std::optional<bool> restart;
    std::optional<std::string> error;
    std::optional<HostState> state;
    bool operator==(const HostReply&) const = default;

    // Nothing when the body is not a JSON object, a key has the wrong type, or "state"
    // is present but not a valid host state.
    static std::optional<HostReply> decode(const std::string& body);
};

} // namespace halvek
