// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Valid host-state documents for tests, to be changed one key at a time.

#include <nlohmann/json.hpp>

namespace halvek::test {

// Builds one connected-client entry. The "device" key is added only when a device id is given, so
// a client made with the default has no "device" key at all, not an empty one. The other keys are
// fixed: reached over wifi, not relayed, not idle, no screen shared, not extended, and a 1024 by
// 768 display.
inline nlohmann::json clientDoc(int64_t id, const std::string& name, const std::string& device = "") {
    nlohmann::json c = {{"id", id},      {"name", name},   {"from", "wifi"}, {"relay", false}, {"idle", false},
                        {"screen", false}, {"extend", false}, {"w", 1024},    {"h", 768}};
    if (!device.empty()) c["device"] = device;
    return c;
}

// Builds one complete document. Its single client (id 7, "Tab") points through "device" at the
// single connected paired device "d1", so the device list and the client list agree with each
// other.
inline nlohmann::json stateDoc() {
    return {
        {"name", "Desk"},
        {"ownName", "desk"},
        {"port", 8765},
        {"pin", "123456"},
        {"pinFixed", false},
        {"addresses", {"192.168.1.5:8765"}},
        {"remote", {{"on", true}, {"forcedOff", false}, {"online", 1}, {"of", 2}, {"relay", false}}},
        {"permissions", {{"ax", true}, {"screen", true}}},
        {"settings",
         {{"remote", true},
          {"pinPairing", true},
          {"notify", false},
          {"clipboard", "both"},
          {"sound", true},
          {"lockOnLeave", "never"},
          {"keepAwake", true},
          {"stayReachable", false},
          {"wakeOnConnect", true},
          {"name", ""}}},
        {"apk", 1},
        {"devices", nlohmann::json::array({{{"id", "d1"}, {"name", "Tab"}, {"connected", true}}})},
        {"clients", nlohmann::json::array({clientDoc(7, "Tab", "d1")})},
    };
}

} // namespace halvek::test
