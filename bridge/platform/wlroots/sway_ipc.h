// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

namespace hb {

// sway's IPC socket, for the one thing no Wayland protocol offers: making a new
// (headless) output. Each call opens the socket, asks, and closes it.
class SwayIpc {
public:
    // `socket` is SWAYSOCK.
    explicit SwayIpc(std::string socket) : socket_(std::move(socket)) {}

    // Runs sway commands; the reply's JSON text, or nothing when sway cannot be reached.
    std::optional<std::string> command(const std::string& commands);
    // The outputs as sway lists them (JSON text), disabled ones included.
    std::optional<std::string> outputs();
    // The workspaces as sway lists them (JSON text).
    std::optional<std::string> workspaces();
    // The ids of the windows whose app id is `appId`, from sway's tree.
    std::vector<int64_t> windowsOf(const std::string& appId);

private:
    std::optional<std::string> ask(uint32_t type, const std::string& payload);
    std::string socket_;
};

} // namespace hb
