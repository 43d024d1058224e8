// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"
#include "notify/language.h"
#include "notify/text.h"

#include <gtest/gtest.h>

using namespace halvek;
using namespace halvek::test;

// L looks the English text up first and fills the arguments in afterwards, so a translation may
// move or reorder the placeholders.
TEST(Text, formatsAfterTheLookupAndFallsBackToEnglish) {
    EXPECT_EQ(L("Linked with %@", "Kitchen"), "Linked with Kitchen");
    EXPECT_EQ(L("%d devices connected", 5), "5 devices connected");
    EXPECT_EQ(L("%02d:%02d", 4, 7), "04:07");
    EXPECT_EQ(L("Not in any table"), "Not in any table");
    // "%%" gives a single percent sign and is not read as a placeholder.
    EXPECT_EQ(L("100%% sure %@", "now"), "100% sure now");

    // A lookup that returns an empty string means "not translated", and the English text is used
    // instead.
    installTextLookup([](const std::string& english) -> std::string {
        if (english == "Linked with %@") return "Verbunden mit %@";
        if (english == "%@ of %@") return "%2$@ の %1$@";
        return "";
    });
    EXPECT_EQ(L("Linked with %@", "Küche"), "Verbunden mit Küche");
    // "%2$@" and "%1$@" take the arguments by position, so "A" and "B" come out in the
    // translation's order.
    EXPECT_EQ(L("%@ of %@", "A", "B"), "B の A");
    EXPECT_EQ(L("Missing %d", 3), "Missing 3");  // not translated, still formatted
    // Installing nullptr removes the lookup, and English is used again.
    installTextLookup(nullptr);
    EXPECT_EQ(L("Linked with %@", "X"), "Linked with X");
}

TEST(Text, keepsUnknownPlaceholdersAndIgnoresMissingArguments) {
    // An unknown placeholder such as %s and a lone % are copied through unchanged.
    EXPECT_EQ(formatText("50% off %s", {}), "50% off %s");
    // A placeholder without an argument becomes empty text.
    EXPECT_EQ(formatText("%@ and %@", {std::string("one")}), "one and ");
    EXPECT_EQ(formatText("%d", {int64_t(-3)}), "-3");
    // "-3" already has two characters, so %02d adds no zero.
    EXPECT_EQ(formatText("%02d", {int64_t(-3)}), "-3");
    EXPECT_EQ(formatText("%@", {int64_t(12)}), "12");
}

TEST(Language, pickedLanguageRules) {
    MemoryPreferences prefs;
    EXPECT_EQ(pickedLanguage(prefs), "");
    // The desktop's own languages never count as picked.
    EXPECT_EQ(interfaceLanguage(prefs, {"de_DE", "en"}), "de");
    EXPECT_EQ(interfaceLanguage(prefs, {"sv_SE", "en_US", "fr"}), "");

    setPickedLanguage(prefs, "ja");
    EXPECT_EQ(prefs.stringList("languages"), std::vector<std::string>{"ja"});
    EXPECT_EQ(interfaceLanguage(prefs, {"de_DE"}), "ja");
    // A stored choice loses its region, and only the first entry counts. A language the app does
    // not offer, such as pt, counts as no choice.
    prefs.setStringList("languages", {"ja-JP", "de"});  // stored with a region
    EXPECT_EQ(pickedLanguage(prefs), "ja");
    prefs.setStringList("languages", {"de-CH"});
    EXPECT_EQ(pickedLanguage(prefs), "de");
    prefs.setStringList("languages", {"pt-BR"});
    EXPECT_EQ(pickedLanguage(prefs), "");
    prefs.setStringList("languages", {});
    EXPECT_EQ(pickedLanguage(prefs), "");

    setPickedLanguage(prefs, "en");
    EXPECT_EQ(interfaceLanguage(prefs, {"de"}), "");  // English picked: no translation
    setPickedLanguage(prefs, "");
    EXPECT_FALSE(prefs.values.count("languages"));  // Automatic removes the preference
}

TEST(Language, offersEightChoicesInOrder) {
    std::vector<std::string> codes;
    for (auto& [code, name] : appLanguages()) codes.push_back(code);
    // The empty code comes first and stands for the automatic choice.
    EXPECT_EQ(codes, (std::vector<std::string>{"", "en", "de", "nl", "ja", "fr", "es", "it"}));
    EXPECT_EQ(appLanguages()[4].second, "日本語");
}
