// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace halvek {

// Every text Halvek shows is written in English and looked up by that English text when
// it is shown; a missing translation falls back to the English text. Formats ("%@" for a
// text, "%d" or "%02d" for an integer, positional "%1$@" in translations) are filled
// after the lookup.
//
// The table is the one process-wide piece of state of the app: installed once by main
// before any window exists (the translations compiled into the program for the picked
// language), like the platform's own translation machinery it stands on. Until then, and
// in tests that install nothing, texts stay English.
using TextLookup = std::function<std::string(const std::string& english)>;
void installTextLookup(TextLookup lookup);

using TextArgument = std::variant<std::string, int64_t>;
std::string formatText(const std::string& format, const std::vector<TextArgument>& arguments);

std::string lookupText(const std::string& english);

inline std::string L(const std::string& text) { return lookupText(text); }

template <typename... Args>
std::string L(const std::string& text, const Args&... args) {
    std::vector<TextArgument> arguments;
    auto add = [&](const auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_integral_v<T>) arguments.emplace_back(int64_t(a));
        else arguments.emplace_back(std::string(a));
    };
    (add(args), ...);
    return formatText(lookupText(text), arguments);
}

} // namespace halvek
