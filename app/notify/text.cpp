// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/text.h"

#include <cstdio>

namespace halvek {

namespace {

TextLookup& table() {
    // Empty until installTextLookup runs, so lookupText returns the English text.
    static TextLookup lookup;
    return lookup;
}

// '@' writes a string as it is or an integer in decimal, ignoring width and flag. For 'd', the
// width counts the sign: -5 with "%03d" pads "5" to "05", then prefixes "-05".
std::string render(const TextArgument& argument, char kind, int width, bool zero) {
    std::string out;
    if (kind == '@') {
        if (auto* s = std::get_if<std::string>(&argument)) return *s;
        return std::to_string(std::get<int64_t>(argument));
    }
    int64_t value = 0;
    if (auto* i = std::get_if<int64_t>(&argument)) value = *i;
    else out = std::get<std::string>(argument);
    // A string given for 'd' is used as it stands; an empty one becomes "0".
    if (out.empty()) out = std::to_string(value < 0 ? -value : value);
    while (int(out.size()) < width - (value < 0 ? 1 : 0)) out.insert(out.begin(), zero ? '0' : ' ');
    if (value < 0) out.insert(out.begin(), '-');
    return out;
}

} // namespace

void installTextLookup(TextLookup lookup) { table() = std::move(lookup); }

std::string lookupText(const std::string& english) {
    if (!table()) return english;
    std::string found = table()(english);
    // An empty translation counts as missing.
    return found.empty() ? english : found;
}

std::string formatText(const std::string& format, const std::vector<TextArgument>& arguments) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A '%' at the very end is copied as plain text.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[n$][0][width](@|d|ld|lld)
        size_t j = i + 1;
        size_t position = 0;
        size_t digitsStart = j;
        while (j < format.size() && isdigit((unsigned char)format[j])) ++j;
        // Digits count as a position only when followed by '$'. Otherwise the scan rewinds so they
        // read as flag and width: "%2$@" is position 2, "%02d" is zero-padded width 2.
        if (j < format.size() && format[j] == '$' && j > digitsStart) {
            position = std::stoul(format.substr(digitsStart, j - digitsStart));
            ++j;
        } else {
            j = digitsStart;
        }
        bool zero = false;
        if (j < format.size() && format[j] == '0') {
            zero = true;
            ++j;
        }
        int width = 0;
        while (j < format.size() && isdigit((unsigned char)format[j])) width = width * 10 + (format[j++] - '0');
        while (j < format.size() && format[j] == 'l') ++j;
        if (j >= format.size() || (format[j] != '@' && format[j] != 'd')) {
            // Only the '%' is copied and scanning resumes after it, so "%s" stays "%s".
            out += c;  // not a placeholder we know: keep the text as it stands
            continue;
        }
        // Positions are 1-based and do not advance the running index. Position 0 falls back to the
        // next unnumbered argument.
        size_t index = position ? position - 1 : next++;
        // A placeholder with no matching argument is dropped from the output.
        if (index < arguments.size()) out += render(arguments[index], format[j], width, zero);
        i = j;
    }
    return out;
}

} // namespace halvek
