// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvek {

// The server's description of itself, as plain values. Equality is field by field and
// element by element, so any difference, a reordering of lists included, is a change.

struct HostRemote {
    bool on = false;
    bool forcedOff = false;
    int64_t online = 0;
    int64_t of = 0;
    bool relay = false;
    bool operator==(const HostRemote&) const = default;
};

struct HostPermissions {
    bool ax = false;
    bool screen = false;
    // False while the server has not heard from its helper yet (key "known", present only
    // then): both read as not allowed, but nothing is to be decided on them.
    bool known = true;
    bool operator==(const HostPermissions&) const = default;
};

// Each field's JSON key is its name; the initial values are the declared defaults.
struct HostSettings {
    bool remote = true;
    bool pinPairing = true;
    bool notify = false;
    std::string clipboard = "both";   // "both", "toTablet", "toMac", "off"; others are kept
    bool sound = true;
    std::string lockOnLeave = "never";  // "never", "away", "always"
    bool keepAwake = true;
    bool stayReachable = false;
    bool wakeOnConnect = true;
    bool curtain = false;  // the curtain while a device shows the screen; absent from older servers
    std::string name;  // empty: the computer's own name
    std::string rendezvous;  // the service for reach over the internet ("https://…"); empty: none
    bool operator==(const HostSettings&) const = default;
};

struct HostUpdate {
    std::string version;
    std::string url;
    bool operator==(const HostUpdate&) const = default;
};

struct HostDevice {
    std::string id;
    std::string name;
    std::optional<std::string> kind;  // "phone", else a tablet
    std::optional<std::string> paired;
    std::optional<std::string> seen;
    bool connected = false;
    bool operator==(const HostDevice&) const = default;
};

struct HostClient {
    int64_t id = 0;
    std::optional<std::string> device;
    std::string name;
    std::optional<std::string> kind;
    std::optional<std::string> since;
    std::optional<int64_t> rtt;
    std::string from;  // "internet", else the same network
    bool relay = false;
    bool idle = false;
    bool screen = false;
    bool extend = false;
    std::optional<std::string> side;  // "left", "above", "below"; anything else is right
    int64_t w = 0;
    int64_t h = 0;
    bool operator==(const HostClient&) const = default;
};

struct HostState {
    std::string name;
    std::string ownName;
    int64_t port = 0;
    std::string pin;
    bool pinFixed = false;
    bool pinPaused = false; // wrong PINs were tried: PIN linking waits for a new PIN
    std::vector<std::string> addresses;
    HostRemote remote;
    HostPermissions permissions;
    HostSettings settings;
    int64_t apk = 0;
    std::optional<std::string> version;
    std::optional<HostUpdate> update;
    // Whether the server looks for updates (a feed is configured); absent from older servers.
    std::optional<bool> updates;
    std::vector<HostDevice> devices;
    std::vector<HostClient> clients;
    // The device page at the rendezvous, while the computer is online there.
    std::optional<std::string> page;
    bool operator==(const HostState&) const = default;

    // Decodes the body of a state reply. Nothing when it is not JSON, a required key is
    // missing or any key has the wrong type; unknown keys are ignored.
    static std::optional<HostState> decode(const std::string& body);
};

// Where an extra screen stands; unknown or missing values mean right of the computer.
enum class ScreenSide { right, left, above, below };
ScreenSide screenSide(const HostClient& client);

} // namespace halvek
