// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/control_access.h"

#include <sys/random.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace halvek {

std::string makeControlKey() {
    unsigned char bytes[32];
    size_t have = 0;
    while (have < sizeof bytes) {
        // getrandom may fill fewer bytes than asked, so the loop continues from the offset reached
        // until all 32 are set.
        ssize_t got = getrandom(bytes + have, sizeof bytes - have, 0);
        if (got < 0) {
            // An interrupted call is simply retried.
            if (errno == EINTR) continue;
            // Without a secure source there is no safe key; refusing to run beats a guessable one.
            std::perror("getrandom");
            std::abort();
        }
        have += size_t(got);
    }
    static const char digits[] = "0123456789abcdef";
    std::string key;
    key.reserve(64);
    for (unsigned char b : bytes) {
        // Each byte becomes two digits, high nibble first: 0xA3 gives "a3".
        key += digits[b >> 4];
        key += digits[b & 15];
    }
    return key;
}

std::string controlPort(const std::optional<std::string>& portVariable) {
    const std::string fallback = "8765";
    if (!portVariable || portVariable->empty()) return fallback;
    const std::string& text = *portVariable;
    // A leading sign is allowed once; "+" or "-" alone leaves nothing after it and gives the
    // fallback.
    size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size()) return fallback;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return fallback;
    // from_chars takes "-" but not "+", so the sign is handled here.
    std::string digits = text[0] == '-' ? text : text.substr(start);
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value beyond 64 bits makes from_chars report out of range, which gives the fallback.
    if (error != std::errc() || end != digits.data() + digits.size()) return fallback;
    return std::to_string(value);
}

} // namespace halvek
