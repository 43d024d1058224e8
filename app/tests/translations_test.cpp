// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/text.h"
#include "notify/host_words.h"
#include "platform/qt/qt_translations.h"
#include "shell/app.h"
#include "shell/pane.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

using namespace halvek;

namespace {

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "&amp;" is replaced last. Otherwise "&amp;lt;" would first become "&lt;" and then wrongly "<".
std::string unescapeXml(std::string s) {
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, strlen(from), to);
    return s;
}

// Every text the code hands to L as a literal, plus the texts stored in English and looked
// up where they are shown.
std::set<std::string> shownTexts() {
    std::set<std::string> texts;
    // The source folder of the tests lies inside the app folder, so its parent is the app folder
    // that is searched.
    std::filesystem::path app = std::filesystem::path(APP_TEST_SOURCE_DIR).parent_path();
    // Matches L( with optional whitespace and then a string literal that may contain escaped
    // characters, and captures the literal's contents. Texts passed to L through variables are not
    // found here, which is why they are added by hand below.
    std::regex call(R"(\bL\(\s*"((?:[^"\\]|\\.)*)\")");
    for (auto folder : {"shell", "host", "pairing", "notify", "platform", "settings"}) {
        // Folders that do not exist are skipped instead of making the directory iterator throw.
        if (!std::filesystem::exists(app / folder)) continue;
        for (auto& entry : std::filesystem::recursive_directory_iterator(app / folder)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string code = readAll(entry.path());
            for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
                // The literal as the program sees it: \" is a quotation mark.
                std::string text = (*it)[1];
                // Only the backslash before a quotation mark is removed. Other escapes stay as
                // written in the source.
                for (size_t at; (at = text.find("\\\"")) != std::string::npos;) text.erase(at, 1);
                texts.insert(text);
            }
        }
    }
    for (Pane pane : allPanes) texts.insert(paneTitle(pane));
    // Both platforms' words, so either build shows them translated.
    for (size_t i = 0; i < size_t(HostWord::count); ++i)
        for (auto platform : {HostPlatform::macos, HostPlatform::linux}) texts.insert(hostText(HostWord(i), platform));
    texts.insert(App::blockedMessage);
    for (auto t : {"This copy of Halvek is damaged. Download it again.",
                   "This copy of Halvek is incomplete. Build it again with: npm run app",
                   "The Halvek folder was moved or deleted. Build the app again with: npm run app",
                   "The server stopped unexpectedly. See the log for details.",
                   "Halvek is already running somewhere else (for example in a terminal). Stop that one first."})
        texts.insert(t);
    return texts;
}

// The members are declared in this order so that argc, the name and argv already exist when
// QCoreApplication is built from them, and they live as long as it does.
struct QtApp {
    int argc = 1;
    char name[7] = "halvek";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
};

} // namespace

TEST(Translations, everyShownTextIsTranslatedInEveryLanguage) {
    auto texts = shownTexts();
    // Makes sure the source scan found texts. An empty set would otherwise pass every check
    // without testing anything.
    ASSERT_GT(texts.size(), 40u);
    // Only an exact <translation> tag matches, so an entry whose translation tag carries
    // attributes is not read and is reported as missing.
    std::regex message(R"(<source>([^<]*)</source>\s*<translation>([^<]*)</translation>)");
    for (auto language : {"de", "nl", "ja", "fr", "es", "it"}) {
        std::string ts = readAll(std::string(APP_TEST_SOURCE_DIR) + "/../translations/halvek_" + language + ".ts");
        std::map<std::string, std::string> table;
        for (std::sregex_iterator it(ts.begin(), ts.end(), message), end; it != end; ++it)
            table[unescapeXml((*it)[1])] = unescapeXml((*it)[2]);
        for (auto& text : texts) {
            auto found = table.find(text);
            ASSERT_NE(found, table.end()) << language << ": \"" << text << "\" has no translation";
            EXPECT_FALSE(found->second.empty()) << language << ": " << text;
            // A format must keep its placeholders.
            for (auto placeholder : {"%@", "%d", "%02d"}) {
                if (text.find(placeholder) != std::string::npos) {
                    EXPECT_NE(found->second.find(placeholder), std::string::npos) << language << ": " << text;
                }
            }
        }
    }
}

TEST(Translations, compiledTablesAreLookedUpByTheEnglishTextAndFormattedAfterwards) {
    QtApp qt;
    // Installing a compiled table makes L and H look texts up in it, keyed by the English text.
    ASSERT_TRUE(installTranslations("de"));
    EXPECT_EQ(L("Show Log"), "Protokoll zeigen");
    EXPECT_EQ(L("Connected: %@", "Tab"), "Verbunden: Tab");
    EXPECT_EQ(L("%d devices connected", 3), "3 Geräte verbunden");
    EXPECT_EQ(L("A text nobody translated"), "A text nobody translated");
    EXPECT_EQ(L("QR code"), "QR-Code");
    EXPECT_EQ(H(HostWord::inDock), "In der Taskleiste zeigen");
    // The server's refusals reach the user through the same lookup.
    EXPECT_EQ(L("This device is no longer connected."), "Dieses Gerät ist nicht mehr verbunden.");
    ASSERT_TRUE(installTranslations("ja"));
    EXPECT_EQ(L("Linked with %@", "iPad"), "iPad とリンクしました");
    // An unknown code or an empty code makes installTranslations return false, and English is
    // shown afterwards.
    EXPECT_FALSE(installTranslations("xx"));
    EXPECT_EQ(L("Show Log"), "Show Log");
    EXPECT_FALSE(installTranslations(""));
    EXPECT_EQ(L("Show Log"), "Show Log");
}
