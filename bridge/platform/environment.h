// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>

namespace hb {

// A snapshot of the process environment, so start-up decisions can be tested.
class Environment {
public:
    Environment() = default;
    explicit Environment(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    static Environment current();

    // Present at all counts as set, even when empty.
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::optional<std::string> get(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

} // namespace hb
