// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace halvek {

class Preferences;

// The offered interface languages in picker order: the code ("" for Automatic) and the
// name shown for it.
const std::vector<std::pair<std::string, std::string>>& appLanguages();

// The language picked in Halvek, "" for Automatic (follow the desktop). Read from the
// app's own "languages" preference only, never from the desktop's language list; an entry
// with a region ("de-CH") reads as its language.
std::string pickedLanguage(const Preferences& preferences);
// Stores the choice; "" removes the preference. Takes effect at the next start.
void setPickedLanguage(Preferences& preferences, const std::string& code);

// The translation to load at start: the picked language, else the first of the desktop's
// languages (`systemLanguages`, most preferred first) that is offered; "" for English.
std::string interfaceLanguage(const Preferences& preferences, const std::vector<std::string>& systemLanguages);

} // namespace halvek
