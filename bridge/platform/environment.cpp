// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/environment.h"

#include <cstring>

extern char** environ;

namespace hb {

Environment Environment::current() {
    std::map<std::string, std::string> values;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        values.emplace(std::string(const_cast<const char*>(*e), eq), std::string(eq + 1));
    }
    return Environment(std::move(values));
}

std::optional<std::string> Environment::get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

} // namespace hb
