// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/language.h"

#include "platform/preferences.h"

namespace halvek {

namespace {
// The key under which the picked language is stored, as a one-entry string list.
const char* languagesKey = "languages";

// Returns the first offered code that the entry starts with, so "de-CH" gives "de". Automatic's ""
// is skipped because every string starts with it. An entry that matches nothing gives "".
std::string matchLanguage(const std::string& entry) {
    for (auto& [code, name] : appLanguages())
        if (!code.empty() && entry.rfind(code, 0) == 0) return code;
    return {};
}
} // namespace

const std::vector<std::pair<std::string, std::string>>& appLanguages() {
    static const std::vector<std::pair<std::string, std::string>> languages = {
        {"", "Automatic"}, {"en", "English"},  {"de", "Deutsch"}, {"nl", "Nederlands"},
        {"ja", "日本語"},  {"fr", "Français"}, {"es", "Español"}, {"it", "Italiano"},
    };
    return languages;
}

std::string pickedLanguage(const Preferences& preferences) {
    auto list = preferences.stringList(languagesKey);
    // A missing or empty list means Automatic. Only the first entry counts.
    if (!list || list->empty()) return {};
    return matchLanguage(list->front());
}

void setPickedLanguage(Preferences& preferences, const std::string& code) {
    // The choice is stored as a one-entry list, so pickedLanguage reads it back through front().
    if (code.empty()) preferences.remove(languagesKey);
    else preferences.setStringList(languagesKey, {code});
}

std::string interfaceLanguage(const Preferences& preferences, const std::vector<std::string>& systemLanguages) {
    std::string picked = pickedLanguage(preferences);
    // English maps to "" because "" means the untranslated texts. A stored code that is not
    // offered reads as "", so the desktop's languages decide.
    if (!picked.empty()) return picked == "en" ? "" : picked;
    for (auto& entry : systemLanguages) {
        std::string code = matchLanguage(entry);
        if (!code.empty()) return code == "en" ? "" : code;
    }
    return {};
}

} // namespace halvek
