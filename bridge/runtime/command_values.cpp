// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/command_values.h"

#include <algorithm>
#include <cmath>

namespace hb::command {

namespace {
const Json* member(const Json& object, const char* key) {
    // A value that is not an object, or that lacks the key, gives null.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
} // namespace

std::optional<double> number(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    double d;
    // true and false become 1 and 0; strings, null, arrays and objects count as absent.
    if (value->is_boolean()) d = value->get<bool>() ? 1.0 : 0.0;
    else if (value->is_number()) d = value->get<double>();
    else return std::nullopt;
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

double numberIn(const Json& object, const char* key, double lo, double hi) {
    // When the member is absent, 0 is limited too: with range [2, 5], an absent member gives 2.
    return std::clamp(number(object, key).value_or(0.0), lo, hi);
}

int64_t integerIn(const Json& object, const char* key, int64_t lo, int64_t hi, int64_t fallback) {
    auto d = number(object, key);
    if (!d) return fallback;
    // Truncation goes toward zero: 3.9 gives 3 and -3.9 gives -3. With limits 1 and 200, 500 gives
    // 200.
    double t = std::trunc(*d);
    // Limit in double first so huge values cannot overflow the conversion.
    t = std::clamp(t, double(lo), double(hi));
    return std::clamp(int64_t(t), lo, hi);
}

std::optional<bool> boolean(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    // Only exactly 0 or 1 are accepted; 0.5 or 2 count as absent.
    if (value->is_number()) {
        double d = value->get<double>();
        if (d == 0.0) return false;
        if (d == 1.0) return true;
    }
    return std::nullopt;
}

bool boolean(const Json& object, const char* key, bool fallback) { return boolean(object, key).value_or(fallback); }

std::optional<std::string> string(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::string string(const Json& object, const char* key, const std::string& fallback) {
    return string(object, key).value_or(fallback);
}

std::vector<std::string> stringList(const Json& object, const char* key) {
    const Json* value = member(object, key);
    std::vector<std::string> list;
    if (!value || !value->is_array()) return list;
    list.reserve(value->size());
    for (const Json& element : *value) {
        // One element that is not a string empties the whole result: ["a", 1] gives [].
        if (!element.is_string()) return {};
        list.push_back(element.get<std::string>());
    }
    return list;
}

} // namespace hb::command
