// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hb::command {

using Json = nlohmann::json;

// The member conversions of the command channel. A member that is missing or of
// a type the conversion does not accept counts as absent.

// JSON number, true/false as 1/0; non-finite counts as absent.
std::optional<double> number(const Json& object, const char* key);
// number(), 0 when absent, then limited to [lo, hi].
double numberIn(const Json& object, const char* key, double lo, double hi);
// Truncated toward zero and limited to [lo, hi]; `fallback` (not limited) when absent.
int64_t integerIn(const Json& object, const char* key, int64_t lo, int64_t hi, int64_t fallback);
// JSON true/false, or the numbers 0 and 1.
bool boolean(const Json& object, const char* key, bool fallback);
std::optional<bool> boolean(const Json& object, const char* key);
std::optional<std::string> string(const Json& object, const char* key);
std::string string(const Json& object, const char* key, const std::string& fallback);
// An array whose elements are all strings; anything else is an empty list.
std::vector<std::string> stringList(const Json& object, const char* key);

constexpr double farthest = 100000.0;
constexpr int64_t counted = 9007199254740992LL; // 2^53

} // namespace hb::command
