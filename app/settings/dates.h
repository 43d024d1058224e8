// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace halvek {

// Times the server writes ("2025-03-01T09:15:02.120Z"): ISO 8601 internet date-times with
// fractional seconds, dash and colon separators and a zone ("Z" or "+01:00"). Anything
// else, a time without its fraction included, does not parse. The result is milliseconds
// since 1970 (UTC).
std::optional<double> parseInternetDate(const std::string& text);

// Formatting in the user's locale (an ICU or POSIX name such as "de_DE"; empty means the
// process's default) and the local time zone.
std::string shortTime(double millis, const std::string& locale);
std::string abbreviatedDate(double millis, const std::string& locale);
// How long ago (or ahead) `millis` is from `nowMillis`, in words with named days
// ("yesterday", "3 hours ago", "vor 2 Wochen"), measured in the largest calendar unit
// that is not zero.
std::string relativeTime(double millis, double nowMillis, const std::string& locale);

}  // namespace halvek
