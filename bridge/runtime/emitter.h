// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace hb {

using Bytes = std::vector<uint8_t>;
using Json = nlohmann::json;

namespace frame {
constexpr uint8_t message = 'M'; // JSON message
constexpr uint8_t video = 'V';   // encoded picture
constexpr uint8_t jpeg = 'J';    // JPEG picture
constexpr uint8_t sound = 'A';   // sound block
constexpr uint8_t opus = 'O';    // one Opus packet of the sound
} // namespace frame

// Where every part of hostbridge sends what the server should receive.
// Callable from any thread; never blocks and never fails towards the caller.
class Emitter {
public:
    virtual ~Emitter() = default;
    virtual void emit(uint8_t type, Bytes payload) = 0;

    // Compact JSON as an `M` frame. An object that cannot be serialised
    // (for example a string that is not UTF-8) is silently not sent.
    void emitJSON(const Json& object);
};

} // namespace hb
