// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace hb {

// The fixed tables of named keys (virtual key codes, lower-case names) and media keys
// (their auxiliary-key codes).
class KeyTable {
public:
    KeyTable();

    std::optional<uint16_t> keyCode(const std::string& lowerName) const;
    std::optional<int> mediaKey(const std::string& name) const;

    const std::map<std::string, uint16_t>& keyCodes() const { return keys_; }
    const std::map<std::string, int>& mediaKeys() const { return media_; }

    static bool isArrow(uint16_t code) { return code >= 123 && code <= 126; }

private:
    std::map<std::string, uint16_t> keys_;
    std::map<std::string, int> media_;
};

// Virtual key codes the typing itself needs.
namespace keycode {
constexpr uint16_t returnKey = 36;
constexpr uint16_t tab = 48;
constexpr uint16_t space = 49;
} // namespace keycode

} // namespace hb
