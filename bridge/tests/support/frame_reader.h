// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hbtest {

struct Frame {
    uint8_t type = 0;
    std::vector<uint8_t> payload;

    // Parses the whole payload as JSON; nlohmann::json::parse throws on a payload that is not
    // valid JSON, so call it only on frames known to carry JSON.
    nlohmann::json json() const { return nlohmann::json::parse(payload.begin(), payload.end()); }
    bool isMessage(const std::string& t) const;
};

// Cuts frames out of a byte stream.
class FrameParser {
public:
    void feed(const uint8_t* data, size_t size);
    std::optional<Frame> next();

private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
};

} // namespace hbtest
