// SPDX-License-Identifier: GPL-3.0-or-later
#include "notify/host_words.h"

#include <gtest/gtest.h>

#include <regex>

using namespace halvek;

// On macOS, hostText must return each of these texts exactly, character for character.
TEST(HostWords, macOSKeepsTheProductsOwnTexts) {
    struct Case {
        HostWord word;
        const char* text;
    } cases[] = {
        {HostWord::blocked,
         "Mouse and keyboard are blocked. Allow Halvek under System Settings → Privacy & Security → Accessibility."},
        {HostWord::updateBody, "Click to download it. Then drag Halvek to Applications to replace this version."},
        {HostWord::setupIntro, "macOS asks for your permission twice before a phone or tablet can use this Mac. Each "
                               "takes a few seconds, and you only do it once."},
        {HostWord::inDock, "Show in the Dock"},
        {HostWord::stayReachableNote, "On power, the Mac does not go to sleep, so it can be reached from away at any "
                                      "time. A MacBook with its lid closed still sleeps unless a display is attached."},
        {HostWord::permissionsHeader, "What macOS Must Allow"},
        {HostWord::thisHost, "this Mac"},
    };
    // EXPECT_STREQ compares the C strings' contents, not their pointers.
    for (auto& c : cases) EXPECT_STREQ(hostText(c.word, HostPlatform::macos), c.text);
}

// Walks every HostWord from 0 up to count, so a new word added before count is checked here
// automatically.
TEST(HostWords, linuxTextsSpeakOfThisComputerItsPanelAndTheDesktopsSettings) {
    // The word boundaries make "Mac" match only as a whole word, while the other names match
    // anywhere in the text.
    const std::regex macWords(R"(\bMac\b|macOS|MacBook|Dock|System Settings|Applications)");
    for (size_t i = 0; i < size_t(HostWord::count); ++i) {
        // hostText returns a C string; it is copied into std::string for the regex and find calls.
        const std::string linux = hostText(HostWord(i), HostPlatform::linux);
        const std::string mac = hostText(HostWord(i), HostPlatform::macos);
        EXPECT_FALSE(std::regex_search(linux, macWords)) << linux;
        EXPECT_FALSE(linux.empty());
        // A format keeps its placeholders, so both fill the same arguments; the Linux text may
        // use arguments that the macOS one leaves out (the port words name the port).
        if (mac.find("%@") != std::string::npos) {
            EXPECT_NE(linux.find("%@"), std::string::npos) << linux;
        }
    }
    EXPECT_STREQ(hostText(HostWord::inDock, HostPlatform::linux), "Show in the Taskbar");
    EXPECT_STREQ(hostText(HostWord::thisHost, HostPlatform::linux), "this computer");
    // This build is for Linux: the words it shows are Linux's.
    EXPECT_STREQ(hostText(HostWord::versionSection), "Halvek for Linux");
    // H fills the "%@" placeholder of updateOut with "2.0", giving the full Linux sentence shown.
    EXPECT_EQ(H(HostWord::updateOut, "2.0"), "Version 2.0 is out. Download it and install it in place of this one.");
}
