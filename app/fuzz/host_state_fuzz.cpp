// SPDX-License-Identifier: GPL-3.0-or-later
// The server's state document and control replies, as the application decodes them:
// any body either decodes or is refused, never a crash; what decodes is stable.
#include "host/host_reply.h"
#include "host/host_state.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    auto state = halvek::HostState::decode(body);
    auto again = halvek::HostState::decode(body);
    if (state.has_value() != again.has_value() || (state && !(*state == *again))) std::abort();
    halvek::HostReply::decode(body);
    return 0;
}
