// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dates.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <regex>

namespace halvek {

namespace {

icu::Locale localeFor(const std::string& name) {
    return name.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(name.c_str());
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<double> parseInternetDate(const std::string& text) {
    static const std::regex pattern(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{1,9})(Z|([+-])(\d{2}):(\d{2}))$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    const int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    const int hour = std::stoi(m[4]), minute = std::stoi(m[5]), second = std::stoi(m[6]);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    double fraction = std::stod("0." + m[7].str());
    long long offsetMinutes = 0;
    if (m[8] != "Z") {
        const int zoneHours = std::stoi(m[10]), zoneMinutes = std::stoi(m[11]);
        if (zoneHours > 23 || zoneMinutes > 59) return std::nullopt;
        offsetMinutes = (zoneHours * 60 + zoneMinutes) * (m[9] == "-" ? -1 : 1);
    }
    const long long seconds = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 +
                              minute * 60 + second - offsetMinutes * 60;
    return (double(seconds) + fraction) * 1000.0;
}

std::string shortTime(double millis, const std::string& locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, localeFor(locale)));
    if (!format) return {};
    icu::UnicodeString out;
    format->format(millis, out);
    return utf8(out);
}

std::string abbreviatedDate(double millis, const std::string& locale) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, localeFor(locale)));
    if (!format) return {};
    icu::UnicodeString out;
    format->format(millis, out);
    return utf8(out);
}

std::string relativeTime(double millis, double nowMillis, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = localeFor(locale);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(where, status));
    if (U_FAILURE(status)) return {};

    // Walk from the earlier time to the later one unit by unit; the first unit that is
    // not zero names the distance, as a person would ("yesterday", not "26 hours ago").
    const bool past = millis <= nowMillis;
    calendar->setTime(past ? millis : nowMillis, status);
    const double until = past ? nowMillis : millis;
    struct Step { UCalendarDateFields field; URelativeDateTimeUnit unit; };
    const Step steps[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},     {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    int amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const auto& step : steps) {
        int32_t difference = calendar->fieldDifference(until, step.field, status);
        if (U_FAILURE(status)) return {};
        if (difference != 0) {
            amount = difference;
            unit = step.unit;
            break;
        }
    }

    // Mid-sentence ("last seen yesterday"): no capital letter.
    icu::RelativeDateTimeFormatter formatter(where, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                             status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    formatter.format(double(past ? -amount : amount), unit, out, status);
    if (U_FAILURE(status)) return {};
    return utf8(out);
}

}  // namespace halvek
