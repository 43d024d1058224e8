// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/host_state.h"

#include <optional>
#include <string>
#include <vector>

namespace halvek {

// The symbol for a device: a phone when its kind is "phone" or, without a kind, when its
// name contains "phone" in any case; a tablet otherwise.
std::string deviceSymbol(const std::optional<std::string>& kind, const std::string& name,
                         const std::string& locale = {});

// Where an extra screen stands, in words ("left of the Mac"); anything unknown is right.
std::string sideWords(const std::optional<std::string>& side);

// The small chips under a connected device: connection, screen size, round trip, since.
struct Fact {
    std::string symbol;
    std::string text;  // looked up
    bool operator==(const Fact&) const = default;
};
std::vector<Fact> clientFacts(const HostClient& client, const std::string& locale);

// "In use" or "In the background".
std::string clientActivity(const HostClient& client);
// What the device does: an extra screen (and where), the screen, or trackpad and keyboard.
std::string clientRole(const HostClient& client);

// The subtitle of a linked device: "Linked <date> · connected now" or "… · last seen
// <relative time>"; parts whose time does not parse are left out.
std::string deviceDetail(const HostDevice& device, double nowMillis, const std::string& locale);

}  // namespace halvek
